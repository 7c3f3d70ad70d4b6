/*
 * Blends two poses bone by bone; a weight outside 0 to 1 returns the nearer pose unchanged.
 */
#include "platform/anim/Pose.h"

namespace wc {

Pose Pose::Blend(const Pose& a, const Pose& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    Pose out;
    for (int i = 0; i < kHumanBoneCount; ++i) out.rotation[i] = Quat::Slerp(a.rotation[i], b.rotation[i], t);
    out.hipsOffset = Vec3::Lerp(a.hipsOffset, b.hipsOffset, t);
    return out;
}

} // namespace wc
