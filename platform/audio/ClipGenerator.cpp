#include "platform/audio/ClipGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"

namespace wc {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

class Dice {
public:
    explicit Dice(std::uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
    // -1..1
    float Next() {
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<float>(s_ >> 8) / static_cast<float>(1 << 23) - 1.0f;
    }

private:
    std::uint32_t s_;
};

std::size_t Frames(float seconds, int rate) {
    return static_cast<std::size_t>(std::max(1.0f, std::round(std::max(0.0f, seconds) * rate)));
}

// Longest length not above `seconds` that holds a whole number of cycles of `hertz`.
std::size_t LoopFrames(float hertz, float seconds, int rate) {
    if (hertz <= 0) return Frames(seconds, rate);
    const float cycles = std::max(1.0f, std::floor(seconds * hertz));
    return static_cast<std::size_t>(std::round(cycles / hertz * rate));
}

void Normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

std::vector<float> EngineSamples(std::size_t n, float firing, float roughness, std::uint32_t seed, int rate) {
    std::vector<float> s(n);
    Dice dice(seed);
    // Noise that repeats once per loop, so the loop point is clean: a table of one loop's length.
    std::vector<float> raw(n), noise(n);
    for (float& v : raw) v = dice.Next();
    // Filtering the table twice round keeps the filter's state continuous across the loop point.
    float lp = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            lp += 0.15f * (raw[i] - lp);
            noise[i] = lp;
        }
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float phase = firing * t;
        const float cycle = phase - std::floor(phase);
        float v = 0;
        // Partials of the firing frequency with falling strength; the odd ones give the bark.
        for (int h = 1; h <= 8; ++h) {
            const float amp = (h % 2 ? 1.0f : 0.6f) / static_cast<float>(h);
            v += amp * std::sin(kTwoPi * phase * h + h * 0.7f);
        }
        // Each firing is a burst of noise that swells in about a millisecond and dies away within the cycle.
        const float burst = (1 - std::exp(-cycle * 120.0f)) * std::exp(-cycle * 7.0f);
        v += roughness * 3.0f * burst * noise[i];
        s[i] = v;
    }
    Normalise(s, 0.8f);
    return s;
}

std::vector<float> StarterSamples(std::size_t n, std::uint32_t seed, int rate) {
    std::vector<float> s(n);
    Dice dice(seed);
    float phase = 0, crank = 0, lp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        // The motor's whine climbs as it spins up; the cranking beats quicken until the engine catches.
        const float whine = 140 + 260 * u;
        const float crankHz = 7 + 10 * u;
        phase += whine / rate;
        crank += crankHz / rate;
        const float c = crank - std::floor(crank);
        lp += 0.25f * (dice.Next() - lp);
        const float beat = std::exp(-c * 6.0f);
        float v = 0.35f * std::sin(kTwoPi * phase) + 0.15f * std::sin(kTwoPi * phase * 2.01f) + 0.9f * beat * lp;
        // The catch: a last loud firing in the final fifth.
        if (u > 0.8f) v += 1.4f * std::exp(-(u - 0.8f) * 40.0f) * lp;
        const float fade = std::min(1.0f, std::min(u * 40.0f, (1 - u) * 20.0f));
        s[i] = v * fade;
    }
    Normalise(s, 0.8f);
    return s;
}

std::vector<float> NoiseSamples(std::size_t n, bool brown, float amplitude, std::uint32_t seed) {
    std::vector<float> s(n);
    Dice dice(seed);
    float acc = 0;
    for (float& v : s) {
        if (brown) {
            acc = 0.98f * acc + 0.1f * dice.Next();
            v = acc;
        } else {
            v = dice.Next();
        }
    }
    Normalise(s, amplitude);
    return s;
}

} // namespace

std::shared_ptr<AudioClip> ClipGenerator::Tone(std::string name, float hertz, float seconds, float amplitude, int rate) {
    const std::size_t n = LoopFrames(hertz, seconds, rate);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = amplitude * std::sin(kTwoPi * hertz * static_cast<float>(i) / rate);
    return std::make_shared<AudioClip>(std::move(name), std::move(s), rate);
}

std::shared_ptr<AudioClip> ClipGenerator::EngineLoop(std::string name, float firing, float seconds, float roughness,
                                                     std::uint32_t seed, int rate) {
    const std::size_t n = LoopFrames(firing, seconds, rate);
    return std::make_shared<AudioClip>(std::move(name), n, rate,
                                       [=] { return EngineSamples(n, firing, roughness, seed, rate); });
}

std::shared_ptr<AudioClip> ClipGenerator::Starter(std::string name, float seconds, std::uint32_t seed, int rate) {
    const std::size_t n = Frames(seconds, rate);
    return std::make_shared<AudioClip>(std::move(name), n, rate, [=] { return StarterSamples(n, seed, rate); });
}

std::shared_ptr<AudioClip> ClipGenerator::Noise(std::string name, float seconds, bool brown, float amplitude,
                                                std::uint32_t seed, int rate) {
    const std::size_t n = Frames(seconds, rate);
    return std::make_shared<AudioClip>(std::move(name), n, rate, [=] { return NoiseSamples(n, brown, amplitude, seed); });
}

} // namespace wc
