#pragma once
// A keyframed pose clip: poses at times, sampled with smooth interpolation, looping or held at the end.
// Keys name only the bones they move; the others stay at rest.
#include <string>
#include <vector>

#include "platform/anim/Pose.h"

namespace wc {

struct PoseKey {
    float time = 0;
    Pose pose;
};

struct PoseClip {
    std::string name;
    float length = 1;
    bool loop = true;
    // Per bone, whether any key of the clip names it: override layers touch only those.
    std::array<bool, kHumanBoneCount> touches{};
    bool touchesHips = false;
    std::vector<PoseKey> keys;

    Pose Sample(float time) const;
};

} // namespace wc
