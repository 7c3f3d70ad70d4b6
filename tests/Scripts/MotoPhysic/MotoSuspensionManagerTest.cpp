// The suspension set-up a bike does once when it starts: a sprung fork and swing arm, or both locked.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/MotoPhysic/MotoSuspensionManager.h"
#include "platform/core/Log.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// Each test builds one bike through Build, lets frames pass so the manager's start-up work runs,
// then reads the joints back. Nothing is written to the joints by the tests themselves.
class MotoSuspensionManagerTest : public test::SceneFixture {
protected:
    // A frame with a fork and a swing arm, each on a free joint, as a template would leave them.
    MotoSuspensionManager& Build(bool enable, bool withRear) {
        GameObject& root = scene().CreateGameObject("Bike");
        root.AddComponent<RigidBody>()->SetMass(150);
        // Each part is a child of the bike with its own body, and its joint is tied to the bike's
        // body. The root's RigidBody therefore has to be added before this is called.
        auto joint = [&](const char* name) -> GameObject& {
            GameObject& g = scene().CreateGameObject(name, &root.transform());
            g.AddComponent<RigidBody>()->SetMass(10);
            g.AddComponent<SphereCollider>()->SetRadius(0.3f);
            g.AddComponent<ConfigurableJoint>()->SetConnectedBody(root.GetComponent<RigidBody>());
            return g;
        };
        GameObject& fork = joint("Fork");
        GameObject& arm = joint("SwingArm");
        auto* manager = root.AddComponent<MotoSuspensionManager>();
        manager->enable = enable;
        manager->fSuspension = &fork;
        // Without a rear the SwingArm object still exists with its joint; only the manager's
        // reference to it is null.
        manager->rSuspension = withRear ? &arm : nullptr;
        // All four numbers differ from one another, so swapping front with rear or spring with
        // damper fails a test.
        manager->frontSpring = 12000;
        manager->frontDamper = 900;
        manager->rearSpring = 4000;
        manager->rearDamper = 300;
        return *manager;
    }
    // Dereferences without a check, so call it only for a part that Build assigned: not for
    // rSuspension after withRear = false.
    static ConfigurableJoint& JointOf(const Ref<GameObject>& g) { return *g->GetComponent<ConfigurableJoint>(); }
};

TEST_F(MotoSuspensionManagerTest, SwitchedOnTheForkSlidesOnASoftStopAndTheSwingArmSwingsAgainstItsSpring) {
    MotoSuspensionManager& m = Build(true, true);
    Frames(1);
    const ConfigurableJoint& fork = JointOf(m.fSuspension);
    EXPECT_EQ(fork.yMotion(), ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(fork.linearLimit().limit, 0.01f);
    // The stop's 6000 and 500 are separate from the 12000 and 900 given to Build, which must turn
    // up in the y drive instead.
    EXPECT_FLOAT_EQ(fork.linearLimitSpring().spring, 6000);
    EXPECT_FLOAT_EQ(fork.linearLimitSpring().damper, 500);
    EXPECT_EQ(fork.yDrive(), (JointDrive{12000, 900, INFINITY}));
    const ConfigurableJoint& arm = JointOf(m.rSuspension);
    EXPECT_EQ(arm.angularXMotion(), ConfigurableJointMotion::Free);
    EXPECT_EQ(arm.angularXDrive(), (JointDrive{4000, 300, INFINITY}));
}

TEST_F(MotoSuspensionManagerTest, SwitchedOffBothJointsLockAndNoDriveIsWritten) {
    MotoSuspensionManager& m = Build(false, true);
    Frames(1);
    EXPECT_EQ(JointOf(m.fSuspension).yMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(JointOf(m.rSuspension).angularXMotion(), ConfigurableJointMotion::Locked);
    // Build still handed over non-zero springs, so an inactive drive shows that they are ignored
    // when the manager is switched off.
    EXPECT_FALSE(JointOf(m.fSuspension).yDrive().active());
    EXPECT_FALSE(JointOf(m.rSuspension).angularXDrive().active());
}

TEST_F(MotoSuspensionManagerTest, WithoutASwingArmOnlyTheForkIsSetUpAndNothingComplains) {
    // Has to exist before Build and the first frame, or errors logged during set-up would be
    // missed.
    LogCapture log;
    MotoSuspensionManager& m = Build(true, false);
    Frames(2);
    EXPECT_EQ(JointOf(m.fSuspension).yMotion(), ConfigurableJointMotion::Limited);
    for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

} // namespace
} // namespace wc
