#pragma once
// A pose of a humanoid figure: a local rotation per bone (relative to its rest rotation) and the hips'
// offset from their rest position. Blending is per bone, spherical for rotations.
#include <array>

#include "platform/anim/HumanBone.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

struct Pose {
    std::array<Quat, kHumanBoneCount> rotation{};  // identity: the rest pose
    Vec3 hipsOffset;

    Quat& operator[](HumanBone b) { return rotation[static_cast<int>(b)]; }
    const Quat& operator[](HumanBone b) const { return rotation[static_cast<int>(b)]; }

    static Pose Blend(const Pose& a, const Pose& b, float t);
};

} // namespace wc
