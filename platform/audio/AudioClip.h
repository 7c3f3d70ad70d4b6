#pragma once
// A sound in memory: mono samples in -1..1 at `frequency` samples per second.
#include <memory>
#include <string>
#include <vector>

namespace wc {

class AudioClip {
public:
    std::string name;
    std::vector<float> samples;
    int frequency = 44100;

    AudioClip() = default;
    AudioClip(std::string n, std::vector<float> s, int rate) : name(std::move(n)), samples(std::move(s)), frequency(rate) {}

    // Seconds.
    float length() const { return frequency > 0 ? static_cast<float>(samples.size()) / frequency : 0.0f; }
};

} // namespace wc
