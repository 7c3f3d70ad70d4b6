#pragma once
// Sounds made by code. Loops are cut to a whole number of cycles so that they repeat without a click.
// Engines, starters and noise compute their samples when they are first played: every vehicle template
// carries them, and most are never heard.
#include <cstdint>
#include <memory>
#include <string>

namespace wc {

class AudioClip;

class ClipGenerator {
public:
    static constexpr int kSampleRate = 44100;

    // A sine tone.
    static std::shared_ptr<AudioClip> Tone(std::string name, float hertz, float seconds, float amplitude = 0.5f,
                                           int sampleRate = kSampleRate);
    // An engine loop at idle: the firing pulse at `firingHertz` with its harmonics and a little
    // combustion noise. Played faster (pitch above 1) every partial rises together, so the revs are heard.
    static std::shared_ptr<AudioClip> EngineLoop(std::string name, float firingHertz = 36, float seconds = 1.0f,
                                                 float roughness = 0.35f, std::uint32_t seed = 7,
                                                 int sampleRate = kSampleRate);
    // A starter motor cranking and catching, about `seconds` long.
    static std::shared_ptr<AudioClip> Starter(std::string name, float seconds = 0.9f, std::uint32_t seed = 11,
                                              int sampleRate = kSampleRate);
    // Noise; `brown` darkens it (a scrape, wind), otherwise white.
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, bool brown = false, float amplitude = 0.4f,
                                            std::uint32_t seed = 13, int sampleRate = kSampleRate);
};

} // namespace wc
