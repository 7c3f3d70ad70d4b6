/*
 * Samples a clip at any time by blending the two keys around it. Looping clips wrap the time and
 * also blend from the last key to the first; others hold their end keys.
 */
#include "platform/anim/PoseClip.h"

#include <cmath>

namespace wc {

Pose PoseClip::Sample(float time) const {
    if (keys.empty()) return Pose{};
    if (keys.size() == 1) return keys.front().pose;
    float t = time;
    if (loop && length > 0) {
        t = std::fmod(time, length);
        // fmod keeps the sign: with length 1, -0.3 becomes 0.7.
        if (t < 0) t += length;
    }
    if (t <= keys.front().time && !loop) return keys.front().pose;
    if (t >= keys.back().time) {
        if (!loop) return keys.back().pose;
        // Between the last key and the first key of the next cycle.
        const float span = length - keys.back().time + keys.front().time;
        const float u = span > 0 ? (t - keys.back().time) / span : 0;
        return Pose::Blend(keys.back().pose, keys.front().pose, u);
    }
    if (t < keys.front().time) {
        const float span = length - keys.back().time + keys.front().time;
        // The same gap seen from the start of the cycle: with length 1 and keys at 0.2 and 0.7, t
        // = 0.1 gives 0.4 / 0.5 = 0.8.
        const float u = span > 0 ? (t + length - keys.back().time) / span : 0;
        return Pose::Blend(keys.back().pose, keys.front().pose, u);
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0 ? (t - keys[i - 1].time) / span : 1;
            // Eased between keys so that held poses settle instead of stopping dead.
            const float eased = u * u * (3 - 2 * u);
            // Looping clips stay linear between keys.
            return Pose::Blend(keys[i - 1].pose, keys[i].pose, loop ? u : eased);
        }
    }
    return keys.back().pose;
}

} // namespace wc
