/*
 * Checks that a two-bone arm reaches for a target, and that the constraints and rig around this
 * solver apply it properly. The solver is tested first as pure arithmetic on three points. The
 * later tests use it through TwoBoneIKConstraint on real transforms, then through RigBuilder and
 * Rig, which decide whether a constraint runs. A last test covers ParentConstraint, which places
 * an object from weighted sources. Poses are written into the transforms, so the order of Solve,
 * Build and Evaluate calls matters.
 */
#include <gtest/gtest.h>

#include "platform/anim/ParentConstraint.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

float Dist(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }

// The three joints of an arm; the scene owns them.
struct Chain {
    Transform* root;
    Transform* mid;
    Transform* tip;
};

// An arm hanging down: 0.3 m upper, 0.25 m lower.
Chain MakeArm(Scene& s, Vec3 at) {
    GameObject& root = s.CreateGameObject("UpperArm");
    root.transform().SetPosition(at);
    GameObject& mid = s.CreateGameObject("LowerArm", &root.transform());
    // Offsets are local, so turning the root or the middle joint carries the hand along: at rest
    // it hangs 0.55 m below the root.
    mid.transform().SetLocalPosition({0, -0.3f, 0});
    GameObject& tip = s.CreateGameObject("Hand", &mid.transform());
    tip.transform().SetLocalPosition({0, -0.25f, 0});
    return {&root.transform(), &mid.transform(), &tip.transform()};
}

struct SolveCase {
    Vec3 target;
    bool reachable;
};

TEST(SolveTwoBone, ReachesEveryTargetInRangeAndPointsAtTheOthers) {
    // Straight down with bones of 0.3 and 0.25, so targets between 0.05 and 0.55 from the root can
    // be reached. The one at 0.54 is nearly full stretch; those marked false lie at 2 and about
    // 1.73.
    const Vec3 a{0, 0, 0}, b{0, -0.3f, 0}, c{0, -0.55f, 0};
    const SolveCase cases[] = {
        {{0.2f, -0.2f, 0.1f}, true},  {{0, 0, 0.4f}, true},     {{-0.3f, 0.1f, 0.2f}, true},
        {{0, -0.54f, 0}, true},       {{0.1f, -0.1f, 0}, true}, {{0, 0, 2}, false},
        {{1, -1, 1}, false},
    };
    for (const SolveCase& k : cases) {
        const TwoBoneSolution s = SolveTwoBone(a, b, c, k.target, nullptr);
        const Vec3 nb = a + s.rootDelta * (b - a);
        // The lower bone is first carried round by the root's turn and only then turned by
        // midDelta. Applied the other way round, the hand would land elsewhere.
        const Vec3 nc = nb + s.midDelta * (s.rootDelta * (c - b));
        // Holds for targets out of reach too: the bones may turn but never stretch.
        EXPECT_NEAR(Dist(a, nb), 0.3f, 1e-4f);
        EXPECT_NEAR(Dist(nb, nc), 0.25f, 1e-4f);
        if (k.reachable) {
            EXPECT_LT(Dist(nc, k.target), 1e-3f) << k.target.x << "," << k.target.y << "," << k.target.z;
        } else {
            // Out of reach: the arm stretches straight toward the target.
            EXPECT_NEAR(Vec3::Angle(nc - a, k.target - a), 0, 0.5f);
            EXPECT_NEAR(Dist(a, nc), 0.55f, 1e-3f);
        }
    }
}

TEST(SolveTwoBone, BendsTheMiddleJointTowardTheHint) {
    // The arm is straight and the target lies on its line, so the pose itself favours no side and
    // only the hint can decide where the elbow goes.
    const Vec3 a{0, 0, 0}, b{0, -0.3f, 0}, c{0, -0.55f, 0}, t{0, -0.4f, 0};
    for (Vec3 hint : {Vec3{1, -0.2f, 0}, Vec3{-1, -0.2f, 0}, Vec3{0, -0.2f, 1}}) {
        const TwoBoneSolution s = SolveTwoBone(a, b, c, t, &hint);
        const Vec3 nb = a + s.rootDelta * (b - a);
        // With sides 0.3, 0.25 and 0.4 the elbow stands about 0.19 off the line, well over 0.1
        // when it bends toward the hint. The hint's height is dropped, as only the side counts.
        EXPECT_GT(Vec3::Dot(nb, Vec3{hint.x, 0, hint.z}), 0.1f);
    }
}

class TwoBoneIKTest : public test::SceneFixture {};

TEST_F(TwoBoneIKTest, WeightBlendsBetweenTheAnimatedPoseAndTheTarget) {
    Chain arm = MakeArm(scene(), {0, 1.4f, 0});
    GameObject& goal = scene().CreateGameObject("Grip");
    // About 0.41 m from the shoulder, so within reach.
    goal.transform().SetPositionAndRotation({0.1f, 1.2f, 0.35f}, Quat::Euler(0, 30, 0));
    auto* ik = scene().CreateGameObject("IK").AddComponent<TwoBoneIKConstraint>();
    ik->root = arm.root;
    ik->mid = arm.mid;
    ik->tip = arm.tip;
    ik->target = &goal.transform();
    // Taken before any Solve, as the later checks measure from it.
    const Vec3 rest = arm.tip->position();

    ik->weight = 0;
    ik->Solve();
    EXPECT_LT(Dist(arm.tip->position(), rest), 1e-6f);

    ik->weight = 1;
    ik->Solve();
    EXPECT_LT(Dist(arm.tip->position(), goal.transform().position()), 1e-3f);
    // The hand takes on the target's rotation as well as its position.
    EXPECT_LT(Quat::Angle(arm.tip->rotation(), goal.transform().rotation()), 0.1f);

    // Back to the animated pose, then half way: the hand stops between the two.
    arm.root->SetLocalRotation(Quat::identity());
    // Solve left the arm at the goal. Without this reset the half blend would start from there and
    // toGoal would be close to 0.
    arm.mid->SetLocalRotation(Quat::identity());
    arm.tip->SetLocalRotation(Quat::identity());
    ik->weight = 0.5f;
    ik->Solve();
    const float toGoal = Dist(arm.tip->position(), goal.transform().position());
    const float toRest = Dist(arm.tip->position(), rest);
    EXPECT_GT(toGoal, 0.05f);
    EXPECT_GT(toRest, 0.05f);
}

TEST_F(TwoBoneIKTest, SwitchedOffLayerLeavesThePoseAndRebuildFindsNewConstraints) {
    GameObject& figure = scene().CreateGameObject("Figure");
    auto* builder = figure.AddComponent<RigBuilder>();
    GameObject& rigObject = scene().CreateGameObject("Rig", &figure.transform());
    auto* rig = rigObject.AddComponent<Rig>();
    Chain arm = MakeArm(scene(), {0, 1.4f, 0});
    GameObject& goal = scene().CreateGameObject("Grip");
    goal.transform().SetPosition({0.3f, 1.3f, 0.2f});
    builder->Build();
    // Nothing to find yet; the constraint is added only after this Build.
    EXPECT_TRUE(rig->constraints().empty());

    auto* ik = scene().CreateGameObject("HandIK", &rigObject.transform()).AddComponent<TwoBoneIKConstraint>();
    ik->root = arm.root;
    ik->mid = arm.mid;
    ik->tip = arm.tip;
    ik->target = &goal.transform();
    ik->weight = 1;
    const Vec3 rest = arm.tip->position();
    // Evaluate works from the list made by the last Build, so the new constraint has no effect.
    builder->Evaluate();
    EXPECT_LT(Dist(arm.tip->position(), rest), 1e-6f) << "not built yet";

    builder->Build();
    rig->SetEnabled(false);
    builder->Evaluate();
    EXPECT_LT(Dist(arm.tip->position(), rest), 1e-6f);
    // Switching the layer back on is enough; the constraints found by Build are still there.
    rig->SetEnabled(true);
    builder->Evaluate();
    EXPECT_LT(Dist(arm.tip->position(), goal.transform().position()), 1e-3f);
}

TEST_F(TwoBoneIKTest, ParentConstraintHoldsOffsetsInTheSourceFrame) {
    GameObject& bar = scene().CreateGameObject("Handlebar");
    bar.transform().SetPositionAndRotation({1, 1, 1}, Quat::Euler(0, 90, 0));
    GameObject& grip = scene().CreateGameObject("Grip");
    auto* pc = grip.AddComponent<ParentConstraint>();
    // In order: the source, its weight, then the position and rotation offsets, both in the
    // source's own frame.
    pc->sources.push_back({&bar.transform(), 1, {0, 0, 0.05f}, {-26, 0, 0}});
    pc->Apply();
    // The source faces +x, so its forward offset lands along world +x.
    EXPECT_LT(Dist(grip.transform().position(), {1.05f, 1, 1}), 1e-5f);
    // The source's rotation comes first and the offset after it, so the -26 degrees tilt about the
    // bar's own axis.
    EXPECT_LT(Quat::Angle(grip.transform().rotation(), Quat::Euler(0, 90, 0) * Quat::Euler(-26, 0, 0)), 0.01f);

    GameObject& other = scene().CreateGameObject("Other");
    other.transform().SetPosition({3, 1, 1});
    // Left at 0.05, the offset would shift the average below to x = 2.025.
    pc->sources[0].translationOffset = Vec3::zero();
    pc->sources.push_back({&other.transform(), 1, {}, {}});
    pc->SetTranslationOffset(5, {9, 9, 9});  // no such source: ignored
    pc->Apply();
    // Two sources of weight 1 give the midpoint of x = 1 and x = 3: weights are shares of their
    // sum, not plain factors.
    EXPECT_LT(Dist(grip.transform().position(), {2, 1, 1}), 1e-5f);
    EXPECT_EQ(pc->GetTranslationOffset(5), Vec3::zero());
}

} // namespace
} // namespace wc
