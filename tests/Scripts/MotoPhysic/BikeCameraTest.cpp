// The game camera on a live scene with real physics: its views, the fall-back to the follow view, the
// pinch zoom, the pull-in in front of a wall and the drone's leash.
#include <gtest/gtest.h>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/BikeCameraMath.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UIRect.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// Checks the camera first as plain arithmetic and then as a component moved by whole frames. The
// BikeCameraMath cases call free functions with tables of numbers, while CameraTest builds a
// canvas, a camera and a target, and DroneTest adds the stick and a frozen clock on top. A case
// injects touches or holds the stick, runs frames, and then reads the camera's position relative
// to the target. Touches have to be injected before the frame that should see them. This constant
// is the frame length used unless a case passes another.
constexpr double kFrame = 1.0 / 60.0;

// Every row fits mode % 3 + 1, so a mode outside 1 to 3 lands back in the cycle: 0 leads to 1 and
// 7 leads to 2.
TEST(BikeCameraMath, ViewButtonCyclesThroughTheThreeViews) {
    const std::pair<int, int> cases[] = {{1, 2}, {2, 3}, {3, 1}, {0, 1}, {7, 2}};
    for (auto [from, to] : cases) EXPECT_EQ(NextCameraMode(from), to) << from;
}

TEST(BikeCameraMath, FieldOfViewPerView) {
    // In view 2 the angle is 100 with no adjustment and 80 with a non-zero one, even a negative
    // one. Views 1 and 3 give 60 in these rows, and the unknown mode 5 falls to 55, or to 80 once
    // adjusted.
    struct { int mode; float adjust, fov; } cases[] = {
        {1, 0, 60}, {3, 2, 60}, {2, 0, 100}, {2, 2, 80}, {2, -1, 80}, {5, 0, 55}, {5, 2, 80}};
    for (auto c : cases) EXPECT_FLOAT_EQ(CameraFieldOfViewTarget(c.mode, c.adjust), c.fov) << c.mode << " " << c.adjust;
}

TEST(BikeCameraMath, DragTurnsYawFreelyAndPitchWithinLimits) {
    const Vec2 limits{-45, 40};
    // The result holds pitch in x and yaw in y, at a tenth of a degree per pixel, with the
    // vertical drag subtracted. So (30, 100) gives pitch -10 and yaw 3, and a drag of 2000 up
    // would give -200 but stops at -45.
    EXPECT_EQ(DragTouchRotation({0, 0}, {30, 100}, limits), (Vec2{-10, 3}));
    EXPECT_EQ(DragTouchRotation({0, 0}, {0, 2000}, limits), (Vec2{-45, 0}));
    EXPECT_EQ(DragTouchRotation({0, 0}, {0, -2000}, limits), (Vec2{40, 0}));
    // Yaw is neither limited nor wrapped: 3000 plus a tenth of 9000 stays 3900.
    EXPECT_FLOAT_EQ(DragTouchRotation({0, 3000}, {9000, 0}, limits).y, 3900);
}

TEST(BikeCameraMath, PinchZoomsWithinThreeToNine) {
    // A metre of distance goes with 100 pixels of finger spacing, and a change of 0.2 pixels is
    // ignored. From 100 to 900 would take 5 m to -3, so it stops at 3; the reverse would reach 13
    // and stops at 9.
    struct { float distance, previous, current, result; } cases[] = {
        {5, 100, 100.2f, 5},   // jitter
        {5, 100, 99.8f, 5},
        {5, 100, 200, 4},      // spreading pulls in
        {5, 200, 100, 6},      // closing pushes out
        {5, 100, 900, 3},
        {5, 900, 100, 9}};
    for (auto c : cases) EXPECT_FLOAT_EQ(PinchZoomDistance(c.distance, c.previous, c.current), c.result);
}

class CameraTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Input state is static and outlives a case, so it is cleared both here and in TearDown; a
        // finger left down would otherwise steer the next camera.
        Input::Reset();
        GameObject& canvas = scene().CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<UIRect>();
        GameObject& area = scene().CreateGameObject("TouchArea", &canvas.transform());
        area.AddComponent<UIRect>()->Stretch();

        GameObject& cam = scene().CreateGameObject("Main Camera");
        cam.AddComponent<Camera>();
        camera = cam.AddComponent<BikeCamera>();
        camera->touchArea = area.GetComponent<UIRect>();
        targetObject = &scene().CreateGameObject("Target");
        camera->target = &targetObject->transform();
    }
    void TearDown() override {
        Input::Reset();
        // These static references point at objects of this scene, so they are cleared before the
        // base class takes the scene down.
        ThirdPersonController::instance = nullptr;
        MobileController::instance = nullptr;
        SceneFixture::TearDown();
    }

    // One frame with the input frame around it, as the game loop runs it.
    void Frame(double dt = kFrame) {
        Input::BeginFrame();
        Runtime::Frame(dt);
        Input::EndFrame();
    }
    void Seconds(double s, double dt = kFrame) {
        // Adding 0.5 before the cut rounds to the nearest frame count. Without it, 2.7 s could
        // come out a hair below 162 frames and lose one.
        for (int i = 0, n = static_cast<int>(s / dt + 0.5); i < n; ++i) Frame(dt);
    }
    Vec3 CamPos() const { return camera->transform().position(); }
    Vec3 TargetPos() const { return targetObject->transform().position(); }

    // A bike stand-in: the fall-back only asks whether the target's root carries a bike controller.
    void MountOnParkedBike() {
        GameObject& bike = scene().CreateGameObject("Bike");
        bike.SetActive(false);
        bike.AddComponent<MotoController>();
        targetObject->transform().SetParent(&bike.transform());
    }

    BikeCamera* camera = nullptr;
    GameObject* targetObject = nullptr;
};

TEST_F(CameraTest, TouchOrbitSitsBehindThePivotAndLooksAtIt) {
    // A target away from the origin catches an orbit that forgets to add the target's position.
    targetObject->transform().SetPosition({3, 0, 7});
    targetObject->transform().SetEulerAngles({0, 90, 0});  // the orbit ignores the target's heading
    Frame();
    const Vec3 expected = TargetPos() + Vec3{0, 1, -5};
    EXPECT_LT(Vec3::Distance(CamPos(), expected), 1e-4);
    const Vec3 toPivot = (TargetPos() + Vec3{0, 1, 0} - CamPos()).normalized();
    EXPECT_GT(Vec3::Dot(camera->transform().forward(), toPivot), 0.9999f);
}

TEST_F(CameraTest, DraggingTurnsTheOrbit) {
    // The first frame only gives the drag its starting point. The next move of 100 pixels to the
    // right is then worth 10 degrees.
    Input::InjectTouch(0, TouchPhase::Began, {600, 650});
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {700, 650});  // right: the yaw term grows by 10
    Frame();
    EXPECT_EQ(camera->touchRotation(), (Vec2{0, 10}));
    // The finger drops 600 pixels, which would add 60 degrees of pitch, but the limit holds it at
    // 40.
    Input::InjectTouch(0, TouchPhase::Moved, {700, 50});  // far down: the pitch term stops at its limit
    Frame();
    EXPECT_EQ(camera->touchRotation(), (Vec2{40, 10}));
    Seconds(10);
    // The camera has swung round to the smoothed orbit: 12° of yaw to the right of behind.
    const Vec3 offset = CamPos() - TargetPos();
    // The angle is 0 when the camera is straight behind on -z, and 57.2958 turns radians into
    // degrees. A view turned to the right puts the camera on the left of the target, hence the
    // minus sign.
    EXPECT_NEAR(std::atan2(offset.x, -offset.z) * 57.2958f, -12, 0.5);
}

TEST_F(CameraTest, FallsBackToFollowViewOnABikeAfterTheFingerLifts) {
    MountOnParkedBike();
    targetObject->transform().SetEulerAngles({0, 90, 0});  // the bike faces +x; follow sits at -x
    Input::InjectTouch(0, TouchPhase::Began, {600, 300});
    Seconds(1);
    Input::InjectTouch(0, TouchPhase::Ended, {600, 300});
    Frame();
    // The countdown starts from 3 s. One frame and 2.7 s after the lift about 0.28 s are left,
    // which is why the check below asks for more than 0.2 and the view has not changed yet.
    Seconds(2.7);
    EXPECT_GT(camera->secondsBeforeFollow(), 0.2f);
    EXPECT_NEAR(CamPos().z, -5, 0.01) << "still the touch orbit 2.7 s after the lift";
    // This brings the time since the lift to about 4 s: the countdown ends after 3, and the
    // remaining second lets the camera swing round behind the bike.
    Seconds(1.3);
    EXPECT_LT(CamPos().x, -4) << "the follow view has taken over behind the bike";
    EXPECT_NEAR(CamPos().z, 0, 0.05);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 20, 1) << "looking down at the follow angle";
}

TEST_F(CameraTest, NoFallBackOnFootOrInTheTravelView) {
    targetObject->transform().SetEulerAngles({0, 90, 0});
    // Five seconds is longer than the 3 s countdown, so a timer that ran on foot would have
    // expired and moved the camera.
    Seconds(5);
    EXPECT_NEAR(CamPos().z, -5, 0.01) << "on foot the orbit stays";
    EXPECT_FLOAT_EQ(camera->secondsBeforeFollow(), 3);

    // Now the bike condition is met and only the view differs, so the untouched countdown shows
    // that view 3 alone is enough to hold it.
    MountOnParkedBike();
    camera->cameraMode = 3;
    Seconds(5);
    EXPECT_FLOAT_EQ(camera->secondsBeforeFollow(), 3);
}

TEST_F(CameraTest, TravelViewAlignsWithTheBodysMotion) {
    auto* rb = targetObject->AddComponent<RigidBody>();
    targetObject->AddComponent<BoxCollider>();
    // Gravity would add a growing downward part to the velocity and tilt the direction the camera
    // aligns with.
    rb->SetUseGravity(false);
    camera->cameraMode = 3;
    // The body keeps facing +z while it moves along +x, so a camera that ends up at -x must have
    // taken its direction from the motion and not from the heading.
    rb->SetVelocity({8, 0, 0});
    Seconds(3);
    const Vec3 offset = CamPos() - TargetPos();
    EXPECT_NEAR(offset.x, -5, 0.1);
    EXPECT_NEAR(offset.y, 1, 0.05);
    EXPECT_NEAR(offset.z, 0, 0.1);
}

TEST_F(CameraTest, PullsInInFrontOfAWall) {
    GameObject& wall = scene().CreateGameObject("Wall");
    wall.transform().SetPosition({0, 1, -3});
    wall.AddComponent<BoxCollider>()->SetSize({10, 10, 0.5f});
    Frame();
    // The cast from the pivot hits the wall's near face at z = -2.75 and keeps the radius off it.
    EXPECT_NEAR(CamPos().z, -2.75f + 0.3f, 0.02);
    EXPECT_NEAR(CamPos().y, 1, 0.05);

    // Removing the wall must bring back the full 5 m, which shows that the pull-in does not
    // shorten the chosen distance itself.
    scene().Destroy(wall);
    Frame();
    Frame();
    EXPECT_NEAR(CamPos().z, -5, 1e-3);
}

TEST_F(CameraTest, FirstPersonSitsAtTheEyesAndHidesTheHead) {
    GameObject& riderObject = scene().CreateGameObject("Rider");
    riderObject.SetActive(false);
    auto* rider = riderObject.AddComponent<ThirdPersonController>();
    GameObject& eyes = scene().CreateGameObject("Eyes");
    eyes.transform().SetPosition({0, 1.6f, 0.2f});
    GameObject& head = scene().CreateGameObject("Head");
    rider->FirstVisionPos = &eyes.transform();
    rider->NoOnFirstVision = {&head};
    ThirdPersonController::instance = rider;

    camera->CameraSwitch();
    EXPECT_EQ(camera->cameraMode, 2);
    // The view angle eases toward 100 instead of jumping, so it needs this second to pass 90.
    Seconds(1);
    EXPECT_LT(Vec3::Distance(CamPos(), {0, 1.6f, 0.2f}), 1e-4);
    EXPECT_FALSE(head.activeSelf());
    EXPECT_GT(Camera::main()->fieldOfView, 90);

    camera->adjustDistance = 2;  // in a car the eye rises a little and the view narrows to 80°
    Seconds(2);
    EXPECT_NEAR(CamPos().y, 1.72f, 1e-4);
    EXPECT_NEAR(Camera::main()->fieldOfView, 80, 0.5);

    // Two presses lead from view 2 through 3 back to 1. The head is shown again by the frame that
    // follows, not by the press itself.
    camera->CameraSwitch();
    camera->CameraSwitch();
    EXPECT_EQ(camera->cameraMode, 1);
    Frame();
    EXPECT_TRUE(head.activeSelf());

    // The button must do nothing while the camera is disabled, so the mode stays at 1 instead of
    // going to 2.
    camera->SetEnabled(false);
    camera->CameraSwitch();
    EXPECT_EQ(camera->cameraMode, 1);
}

TEST_F(CameraTest, PinchZoomsThroughTheTouches) {
    Input::InjectTouch(0, TouchPhase::Began, {400, 360});
    Input::InjectTouch(1, TouchPhase::Began, {800, 360});
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {350, 360});
    Input::InjectTouch(1, TouchPhase::Moved, {850, 360});
    Frame();
    EXPECT_FLOAT_EQ(camera->distance, 4);  // 100 px apart pulls in by 1 m
    // The first pass widens the gap from 500 to 600 pixels and takes the distance from 4 to 3. The
    // other passes add 20 pixels each, up to 980, and must leave it at the lower limit.
    for (int i = 0; i < 20; ++i) {
        Input::InjectTouch(0, TouchPhase::Moved, {float(300 - i * 10), 360});
        Input::InjectTouch(1, TouchPhase::Moved, {float(900 + i * 10), 360});
        Frame();
    }
    EXPECT_FLOAT_EQ(camera->distance, 3);
}

class DroneTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        GameObject& hubObject = scene().CreateGameObject("Overlay");
        hubObject.SetActive(false);
        hub = hubObject.AddComponent<MobileController>();
        GameObject& drone = scene().CreateGameObject("Drone", &hubObject.transform());
        stick = drone.AddComponent<Joystick>();
        hub->droneController = &drone;
        MobileController::instance = hub;
        // This frame has to come before the drone mode, because the drone starts from wherever the
        // orbit left the camera.
        Frame();  // the orbit places the camera 5 m behind, looking along +z
        camera->droneMode = true;
        Time::SetTimeScale(0);  // the drone flies over a frozen game
    }
    MobileController* hub = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(DroneTest, FliesOnRealTimeAndKeepsToFourteenMetres) {
    // Pulling back moves away from the pivot: 5 m at the start plus 2 m in the first second gives
    // the 7 expected below.
    stick->Hold({0, -1});
    Seconds(1);
    EXPECT_NEAR(Vec3::Distance(CamPos(), TargetPos() + Vec3{0, 1, 0}), 7, 0.05) << "2 m per real second";
    Seconds(10);
    // The leash is measured from the target itself, not from the pivot a metre above it. A step is
    // about 0.033 m, so the drone can stop a little short of 14 but still beyond 13.9.
    const float out = Vec3::Distance(CamPos(), TargetPos());
    EXPECT_LE(out, 14);
    EXPECT_GT(out, 13.9f);
    stick->Hold({0, 1});  // toward the target is always allowed
    Seconds(1);
    EXPECT_LT(Vec3::Distance(CamPos(), TargetPos()), out - 1.9f);
}

// Three seconds at 2 m per second would carry the camera 6 m back and through the wall. The face
// at -5.75 and the radius of 0.3 leave it room to about -5.45, so it should stop after less than
// half a metre.
TEST_F(DroneTest, AWallStopsTheDrone) {
    GameObject& wall = scene().CreateGameObject("Wall");
    wall.transform().SetPosition({0, 1, -6});
    wall.AddComponent<BoxCollider>()->SetSize({10, 10, 0.5f});
    const float fov = Camera::main()->fieldOfView;
    stick->Hold({0, -1});
    Seconds(3);
    // The sphere stops short of the wall's face at -5.75 by its radius and at most one step.
    EXPECT_GT(CamPos().z, -5.75f + 0.3f - 0.04f);
    EXPECT_LT(CamPos().z, -5.4f);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, fov) << "game time is frozen, so the view angle holds";
}

} // namespace
} // namespace wc
