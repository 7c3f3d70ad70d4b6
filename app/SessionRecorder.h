#pragma once
// Records a windowed session's touches and keys as a script, so a bug found by playing replays with
// `wheelie-city --script FILE` (and becomes a test).
#include <string>

#include "app/Script.h"

namespace wc {

class SessionRecorder {
public:
    SessionRecorder(std::string path, std::string scene, std::uint32_t seed, double dt);
    // Called once a frame after the window's events arrived, before the frame runs.
    void Capture(double now);
    // Writes the script; returns false (with a message on stderr) when the file cannot be written.
    bool Finish(double now);

private:
    std::string path_;
    Script script_;
};

} // namespace wc
