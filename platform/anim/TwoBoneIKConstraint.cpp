/*
 * Bends a two-bone chain so that its tip meets a target. The pure solver works on positions alone
 * and returns two world-space rotations; the component reads the bones, applies those rotations,
 * blends them with the pose it found, and turns the tip last.
 */
#include "platform/anim/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ParentConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(TwoBoneIKConstraint)

namespace {
// Keeps the chain from locking straight or folding flat, where the bend plane has no direction.
constexpr float kReachMargin = 1e-4f;
} // namespace

TwoBoneSolution SolveTwoBone(Vec3 a, Vec3 b, Vec3 c, Vec3 t, const Vec3* hint) {
    TwoBoneSolution s;
    const float l1 = (b - a).magnitude();
    const float l2 = (c - b).magnitude();
    // A bone this short has no usable direction. Past this check the lower bound of the clamp
    // below also stays at or under its upper bound.
    if (l1 < kReachMargin || l2 < kReachMargin) return s;
    Vec3 toTarget = t - a;
    // Bones of 3 and 2 can span 1.0001 to 4.9999, so a target 10 away is only pointed at, with the
    // chain almost straight.
    const float dist = std::clamp(toTarget.magnitude(), std::fabs(l1 - l2) + kReachMargin, l1 + l2 - kReachMargin);
    Vec3 dir = toTarget.normalized();
    if (dir == Vec3::zero()) dir = (c - a).normalized();
    if (dir == Vec3::zero()) return s;

    // The bend: toward the hint, else the way the chain bends now, else any side.
    auto perpendicular = [&](Vec3 v) { return (v - dir * Vec3::Dot(v, dir)).normalized(); };
    Vec3 pole = hint ? perpendicular(*hint - a) : Vec3::zero();
    if (pole == Vec3::zero()) pole = perpendicular(b - a);
    if (pole == Vec3::zero()) pole = perpendicular(Vec3::up());
    if (pole == Vec3::zero()) pole = perpendicular(Vec3::forward());

    // Law of cosines: how far along the root-target line the middle joint lies, and then how far
    // off it. Two bones of 5 with the target at 6 give along 3 and out 4. The max() keeps a
    // rounding error from reaching the square root as a negative.
    const float along = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist);
    const float out = std::sqrt(std::max(0.0f, l1 * l1 - along * along));
    const Vec3 newB = a + dir * along + pole * out;
    const Vec3 newC = a + dir * dist;

    s.rootDelta = Quat::FromToRotation(b - a, newB - a);
    const Vec3 cAfterRoot = a + s.rootDelta * (c - a);
    // Turning the root carries the tip with it, so the mid's turn is measured from where the tip
    // lies after the root's delta, not from its starting place.
    s.midDelta = Quat::FromToRotation(cAfterRoot - newB, newC - newB);
    return s;
}

void TwoBoneIKConstraint::Solve(float layerWeight) {
    Transform* r = root.get();
    Transform* m = mid.get();
    Transform* e = tip.get();
    Transform* goal = target.get();
    const float w = std::min(weight * layerWeight, 1.0f);
    if (!r || !m || !e || !goal || w <= 0) return;
    // A target hanging from a moving part (the throttle grip) is brought up to date first.
    if (auto* pc = goal->gameObject().GetComponent<ParentConstraint>(); pc && pc->isActiveAndEnabled()) pc->Apply();

    // Taken before any bone moves: the locals are the starting point of the blend, and the tip's
    // world rotation would otherwise be lost once its parents turn.
    const Quat rootLocal = r->localRotation();
    const Quat midLocal = m->localRotation();
    const Quat tipWorld = e->rotation();

    Vec3 hintPos;
    const Vec3* hintPtr = nullptr;
    if (Transform* h = hint.get()) {
        hintPos = h->position();
        hintPtr = &hintPos;
    }
    const TwoBoneSolution s = SolveTwoBone(r->position(), m->position(), e->position(), goal->position(), hintPtr);

    r->SetRotation(s.rootDelta * r->rotation());
    // The mid's rotation is read after the root has been set, because its delta is meant to go on
    // top of the root's.
    m->SetRotation(s.midDelta * m->rotation());
    if (w < 1) {
        r->SetLocalRotation(Quat::Slerp(rootLocal, r->localRotation(), w));
        m->SetLocalRotation(Quat::Slerp(midLocal, m->localRotation(), w));
    }
    const Quat goalRotation = goal->rotation() * Quat::Euler(tipRotationOffset);
    // The two weights multiply: 0.5 and 0.5 turn the tip a quarter of the way to the goal. At a
    // rotation weight of 0 the tip keeps its animated world orientation instead of swinging with
    // the bones above it.
    e->SetRotation(Quat::Slerp(tipWorld, goalRotation, w * std::clamp(targetRotationWeight, 0.0f, 1.0f)));
}

void TwoBoneIKConstraint::Reflect(Reflector& r) {
    r.Field("root", root);
    r.Field("mid", mid);
    r.Field("tip", tip);
    r.Field("target", target);
    r.Field("hint", hint);
    r.Field("weight", weight);
    r.Field("targetRotationWeight", targetRotationWeight);
    r.Field("tipRotationOffset", tipRotationOffset);
}

} // namespace wc
