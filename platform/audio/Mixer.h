#pragma once
// Mixes every playing sound into stereo. A sound device pulls blocks from the audio thread; with no
// device (headless runs, no sound card) the sources move through their clips in game frames instead,
// so "is playing" and the play time behave the same. Tests render blocks offline with Render.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/audio/Voice.h"

namespace wc {

class AudioClip;

struct VoiceState {
    bool playing = false;
    bool paused = false;
    double seconds = 0;
};

class Mixer {
public:
    static constexpr int kOutputRate = 48000;

    static Mixer& instance();

    int CreateVoice();
    void DestroyVoice(int id);
    void Play(int id, std::shared_ptr<const AudioClip> clip, double startSeconds);
    void Stop(int id);
    void SetPaused(int id, bool paused);
    void SetTargets(int id, const VoiceTargets& targets);
    void SetTime(int id, double seconds);
    VoiceState State(int id) const;
    // Headless: moves the voice on by `seconds` (nothing when a device pulls the sound).
    void Advance(int id, double seconds);

    // Adds nothing but writes `frames` stereo frames (interleaved) of the mix. Thread-safe.
    void Render(float* out, int frames);
    float masterVolume() const { return master_; }
    void SetMasterVolume(float v);
    std::size_t voiceCount() const;
    std::size_t playingCount() const;

    // The device's side.
    void SetDeviceActive(bool active) { deviceActive_ = active; }
    bool deviceActive() const { return deviceActive_; }

private:
    mutable std::mutex mutex_;
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
    float master_ = 1;
    bool deviceActive_ = false;
};

} // namespace wc
