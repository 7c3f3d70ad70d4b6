#pragma once
// One playing sound inside the mixer: where it is in its clip and how loud and fast it plays. Mixing
// reads the clip at a fractional position (linear interpolation), and pitch and gains glide across each
// block from their last values, so changing them every frame never clicks.
#include <memory>

namespace wc {

class AudioClip;

struct VoiceTargets {
    float gainLeft = 1;
    float gainRight = 1;
    float pitch = 1;
    bool loop = false;
};

struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip samples
    bool playing = false;
    bool paused = false;
    VoiceTargets target;
    VoiceTargets last;
    bool fresh = true;  // the first block starts at the targets rather than gliding from old values

    // Adds `frames` stereo frames at `outputRate` into `out` (interleaved left, right) and moves on.
    void Mix(float* out, int frames, int outputRate);
    // Moves on as if `seconds` had been played, without producing sound (no device).
    void Advance(double seconds);
};

} // namespace wc
