// The car's controller on a real car template: brakes, reverse braking, the handbrake, the engine-off
// and AI cases, the steering wheel and wheel meshes following their colliders.
#include <gtest/gtest.h>

#include "Scripts/CarSound.h"
#include "Scripts/VehicleController.h"
#include "content/CarTemplate.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// Each test starts with a car already settled on flat ground, its engine off. Inputs given to the
// controller stay in force over later frames, so a test sets them once and then steps the scene.
class VehicleControllerTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics::ResetSettings();
        GameObject& ground = scene().CreateGameObject("Ground");
        auto* box = ground.AddComponent<BoxCollider>();
        box->SetSize({200, 1, 200});
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height the
        // car is spawned at.
        box->SetCenter({0, -0.5f, 0});
        car = SpawnCar(scene(), {0, 0, 0}, Quat::identity()).GetComponent<VehicleController>();
        body = car->GetComponent<RigidBody>();
        Frames(60);  // settle on the springs
    }
    // Rolling forward at `kmh` this very frame.
    void RollAt(float kmh) {
        // Dividing by 3.6 turns km/h into m/s, so 20 km/h becomes about 5.56. The velocity is
        // replaced, not added to, and the one frame after it lets the controller react; inputs
        // must therefore be set before this call.
        body->SetVelocity(car->transform().forward() * (kmh / 3.6f));
        Frames(1);
    }
    float Brake(const Ref<WheelCollider>& w) { return w->brakeTorque(); }

    // Both pointers are borrowed from the scene's objects and are null until SetUp has spawned the
    // car.
    VehicleController* car = nullptr;
    RigidBody* body = nullptr;
};

TEST_F(VehicleControllerTest, AParkedCarStaysWhereItStands) {
    // The engine-off brake is released by the throttle path every frame, so nothing but the level
    // ground holds a parked car: its weight has to sit evenly on its springs.
    const Vec3 at = car->transform().position();
    // Ten seconds at 60 frames a second, long enough for a slow creep to add up to more than the
    // quarter metre allowed.
    Frames(600);
    EXPECT_LT(Vec3::Distance(car->transform().position(), at), 0.25f);
    EXPECT_LT(car->speed, 0.5f);
}

TEST_F(VehicleControllerTest, EngineOffGivesNoTorqueAndNoBrakeAndAIDrivesWithoutIt) {
    car->ProvideInputs(1, 0, 0);
    Frames(2);
    EXPECT_EQ(car->frontLeftWheel->motorTorque(), 0);
    EXPECT_EQ(Brake(car->frontLeftWheel), 0) << "the engine-off brake is released again by the throttle path";
    // The engine stays off here: the AI flag alone lets the same full throttle through. Only the
    // front pair is driven, with 1500 on each wheel.
    car->isAI = true;
    Frames(1);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->motorTorque(), 1500);
    EXPECT_FLOAT_EQ(car->frontRightWheel->motorTorque(), 1500);
    EXPECT_EQ(car->rearLeftWheel->motorTorque(), 0);
}

TEST_F(VehicleControllerTest, ReverseInputBrakesAboveOneKmhAndDrivesBackBelow) {
    car->engineIsOn = true;
    // The input is set before RollAt because the checks look at the very first frame of braking,
    // while the brake is still building up.
    car->SetAccelerationInput(-1);
    RollAt(5);
    EXPECT_TRUE(car->isReducing());
    EXPECT_FALSE(car->isReversing);
    EXPECT_EQ(car->frontLeftWheel->motorTorque(), 0);
    for (const auto* w : {&car->frontLeftWheel, &car->frontRightWheel, &car->rearLeftWheel, &car->rearRightWheel})
        EXPECT_GT(Brake(*w), 0);
    // The reverse brake closes in on 0.4 × |input| × 3000 at 6 per second.
    EXPECT_NEAR(Brake(car->frontLeftWheel), 1200 * (6.0f / 60.0f), 20);

    // Below 1 km/h the same input changes meaning: the brake drops to 0 within the frame and the
    // front wheels get -1 × 1500. The reversing flag has its own threshold, so it can still be
    // false while the torque is already negative.
    RollAt(0.8f);
    EXPECT_FALSE(car->isReducing());
    EXPECT_FALSE(car->isReversing) << "0.8 km/h forward is not below 0.4";
    EXPECT_FLOAT_EQ(car->frontLeftWheel->motorTorque(), -1500);
    EXPECT_EQ(Brake(car->frontLeftWheel), 0);
}

TEST_F(VehicleControllerTest, HandbrakeHoldsTheRearPairEvenWhileReducing) {
    car->engineIsOn = true;
    car->ProvideInputs(-1, 0, 1);
    RollAt(20);
    EXPECT_TRUE(car->isReducing());
    // The handbrake value is exact after one frame, with no easing, and wins over the reverse
    // brake on the rear wheels. The front wheels get only the reverse brake, still climbing toward
    // 1200.
    EXPECT_FLOAT_EQ(Brake(car->rearLeftWheel), 6000);
    EXPECT_FLOAT_EQ(Brake(car->rearRightWheel), 6000);
    EXPECT_LT(Brake(car->frontLeftWheel), 6000);
    car->ProvideInputs(0, 0, 0);
    Frames(1);
    // Letting go clears the rear brake within one frame as well; a leftover value would make the
    // car drag.
    EXPECT_EQ(Brake(car->rearLeftWheel), 0);
}

TEST_F(VehicleControllerTest, EngineOffReverseBrakeStartsFromTheStrongHold) {
    car->SetAccelerationInput(-1);
    RollAt(20);
    // From the engine-off value of 3000 × 200 toward 1200: far above the 1200 a running engine aims at.
    EXPECT_GT(Brake(car->frontLeftWheel), 50000);
}

TEST_F(VehicleControllerTest, SteeringTurnsTheWheelAndTheFrontCollidersAndMeshesFollow) {
    car->SetSteeringInput(0.5f);
    Frames(1);
    // Full steering is 30 degrees, so an input of 0.5 gives 15 and -1 gives -30. The steering
    // wheel turns the opposite way about its local up axis, 40 degrees for the same half input.
    EXPECT_FLOAT_EQ(car->frontLeftWheel->steerAngle(), 15);
    EXPECT_FLOAT_EQ(car->frontRightWheel->steerAngle(), 15);
    EXPECT_EQ(car->rearLeftWheel->steerAngle(), 0);
    EXPECT_LT(Quat::Angle(car->steerWheel->localRotation(), Quat::AngleAxis(-40, Vec3::up())), 0.01f);
    Vec3 p;
    Quat q;
    car->frontLeftWheel->GetWorldPose(p, q);
    // The mesh is compared with the pose the collider reports, so suspension travel and steering
    // are both covered, not just the angle.
    EXPECT_LT(Vec3::Distance(car->frontLeftTransform->position(), p), 1e-4f);
    EXPECT_LT(Quat::Angle(car->frontLeftTransform->rotation(), q), 0.01f);

    // Without a steering wheel the front wheels still steer.
    car->steerWheel = nullptr;
    car->SetSteeringInput(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->steerAngle(), -30);
}

TEST_F(VehicleControllerTest, AsleepTheWheelMeshesStayOnTheirWheelsAndTurnWithTheSteering) {
    // Waits at most ten seconds for the physics to put the body to sleep, and the assertion then
    // ends the test, since the checks below mean nothing on a body that is awake.
    for (int i = 0; i < 600 && !body->IsSleeping(); ++i) Frames(1);
    ASSERT_TRUE(body->IsSleeping());
    auto meshOnCollider = [&](const Ref<WheelCollider>& wheel, const Ref<Transform>& mesh) {
        Vec3 p;
        Quat q;
        wheel->GetWorldPose(p, q);
        return Vec3::Distance(mesh->position(), p) < 1e-4f && Quat::Angle(mesh->rotation(), q) < 0.01f;
    };
    Frames(2);
    EXPECT_TRUE(meshOnCollider(car->frontLeftWheel, car->frontLeftTransform));
    EXPECT_TRUE(meshOnCollider(car->rearRightWheel, car->rearRightTransform));
    // No velocity is set, so the steering input is the only change; the front meshes must match
    // their colliders one frame later.
    car->SetSteeringInput(0.5f);
    Frames(1);
    EXPECT_TRUE(meshOnCollider(car->frontLeftWheel, car->frontLeftTransform)) << "the steer shows at once";
    EXPECT_TRUE(meshOnCollider(car->frontRightWheel, car->frontRightTransform));
}

TEST_F(VehicleControllerTest, SpeedCountsVerticalMotionAndTheEngineStartsAndStopsOnItsClip) {
    // 5 m/s straight down is 18 km/h. The limit is only 10 because the ground and springs may take
    // some of it away during the frame.
    body->SetVelocity({0, -5, 0});
    Frames(1);
    EXPECT_GT(car->speed, 10);

    auto* sound = car->GetComponent<CarSound>();
    const float clip = sound->startEngineAS->clip->length();
    car->ToggleEngine();
    EXPECT_FALSE(car->engineIsOn);
    // The engine counts as on after 0.3 of the start clip: a 2 s clip needs 36 frames. The cast
    // rounds down, so two extra frames make sure the moment has passed.
    Frames(static_cast<int>(0.3f * clip * 60) + 2);
    EXPECT_TRUE(car->engineIsOn);
    Frames(60);
    const float start = sound->engineAS->pitch;
    car->ToggleEngine();
    // 12 frames are 0.2 s, and the pitch is then halfway to 0.8, so the whole fall takes 0.4 s or
    // 24 frames. The next 14 frames carry the test past its end, where the engine sound stops.
    Frames(12);
    EXPECT_TRUE(car->engineIsOn) << "still on while the pitch falls";
    EXPECT_NEAR(sound->engineAS->pitch, start + (0.8f - start) * 0.5f, 0.02f);
    Frames(14);
    EXPECT_FALSE(sound->engineAS->isPlaying());
    // The engine is switched off later than its sound, after a further 0.4 of the clip, so the
    // flag can't be checked as soon as the sound ends.
    Frames(static_cast<int>(0.4f * clip * 60) + 2);
    EXPECT_FALSE(car->engineIsOn);
}

} // namespace
} // namespace wc
