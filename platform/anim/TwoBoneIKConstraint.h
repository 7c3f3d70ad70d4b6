#pragma once
// Puts the tip of a three-bone chain (shoulder to hand, hip to foot) on a target by bending the middle
// joint toward a hint. Solved by the rig after the animator has posed the figure; weight 0 leaves the
// animated pose, 1 lands the tip on the target, in between blends the two.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace wc {

class TwoBoneIKConstraint : public Behaviour {
    WC_COMPONENT(TwoBoneIKConstraint)
public:
    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;          // may be empty: the chain then bends the way the animation bends it
    float weight = 0;             // 0..1
    float targetRotationWeight = 1;  // how far the tip also takes the target's orientation
    // The tip's orientation relative to the target when both weights are 1 (a hand's palm on a grip).
    Vec3 tipRotationOffset;

    // Solves on the bones as they stand, at weight × layerWeight; nothing happens with an empty root,
    // mid, tip or target.
    void Solve(float layerWeight = 1);

    void Reflect(Reflector& r) override;
};

// The pure core: rotations to add to the root and the mid (in world space) so that the chain a-b-c
// reaches t with its bend toward the hint point (or its current bend without one).
struct TwoBoneSolution {
    Quat rootDelta;
    Quat midDelta;
};
TwoBoneSolution SolveTwoBone(Vec3 a, Vec3 b, Vec3 c, Vec3 t, const Vec3* hint);

} // namespace wc
