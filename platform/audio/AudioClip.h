#pragma once
// A sound in memory: mono samples in -1..1 at `frequency` samples per second. A clip made by code may
// wait to compute its samples until they are first asked for (playing it asks): every bike and car
// template has its engine and starter, and only the vehicles started are ever heard.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wc {

class AudioClip {
public:
    std::string name;
    int frequency = 44100;

    AudioClip() = default;
    AudioClip(std::string n, std::vector<float> s, int rate)
        : name(std::move(n)), frequency(rate), frames_(s.size()), samples_(std::move(s)) {}
    // `frames` samples long, computed by `make` (which must give exactly that many) on first use.
    AudioClip(std::string n, std::size_t frames, int rate, std::function<std::vector<float>()> make)
        : name(std::move(n)), frequency(rate), frames_(frames), make_(std::move(make)) {}

    // Computes the samples if they are still to be made. The frame thread does that (playing a clip
    // does it before the mixer sees the clip), so the mixing thread only ever reads them.
    const std::vector<float>& samples() const {
        if (make_) {
            samples_ = std::exchange(make_, nullptr)();
            frames_ = samples_.size();
        }
        return samples_;
    }
    std::size_t frames() const { return frames_; }
    // Seconds.
    float length() const { return frequency > 0 ? static_cast<float>(frames_) / frequency : 0.0f; }

private:
    mutable std::size_t frames_ = 0;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;
};

} // namespace wc
