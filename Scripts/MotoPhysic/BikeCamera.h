#pragma once
// The one game camera. Late every frame it frames `target` (the bike's "BikeRoot", the car, or the rider
// on foot) in one of three views: a touch orbit that settles back behind the bike once the finger has
// been off the screen for a while, first person from the rider's eyes, and an orbit aligned with the
// direction of travel. Walls never come between camera and target; two fingers zoom; the drone view
// flies freely (on real time, since the game is frozen meanwhile) but stays near the target.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Physics.h"

namespace wc {

class Camera;
struct Touch;
class RigidBody;
class UIRect;
class VehicleController;

class BikeCamera : public Behaviour {
    WC_COMPONENT(BikeCamera)
public:
    Ref<Transform> target;
    float smoothness = 0.3f;
    float distance = 5;
    float forwardFollow = 0;
    float height = 1;
    float angle = 20;
    Vec2 cameraLimit{-45, 40};
    Ref<UIRect> touchArea;
    int cameraMode = 1;
    // The rider's and the bike's own bodies sit on the layer default queries skip.
    int collisionLayers = Physics::DefaultRaycastLayers;
    float collisionRadius = 0.3f;
    float adjustDistance = 0;
    // How much further back the view sits behind a car towing the trailer, so the trailer and its load
    // stay in front of the camera instead of around it.
    float towDistance = 3;
    bool droneMode = false;

    static inline Ref<BikeCamera> instance;

    void CameraSwitch();
    void HandleFreeCam();

    void Reflect(Reflector& r) override;
    void Start() override;
    void LateUpdate() override;

    // Working state, for tests and the inspector.
    float secondsBeforeFollow() const { return resetCamPos; }
    Vec2 touchRotation() const { return smoothTouchRotation; }
    bool touching() const { return isTouching; }

private:
    void HandleCameraView();
    void FollowCamera();
    void FistVision();
    void HandleTouchCamera();
    void HandleCameraFOV();
    void UpdateResetTime();
    Vec3 GetCameraPositionWithCollision(Vec3 targetPos, Vec3 desiredCamPos);
    void HandlePinchZoom();
    void SampleTouches();
    Quat SmoothTouchOrbit(float dt);
    void ShowFirstVisionHidden(bool shown);
    bool InTouchArea(Vec2 screenPoint);
    // The finger holds a widget of the overlay (a button, the stick).
    bool OnControl(const Touch& touch) const;
    void CloseDroneView();
    // Behind the target: the set distance, the car's, and the tow's as it eases in and out.
    float BackDistance(float dt);

    Ref<Camera> currentCamera;
    Ref<RigidBody> bikeRigidbody;
    float yVelocity = 0;
    Vec2 touchStartPos;
    Vec2 smoothTouchRotation{0, 0};
    Vec2 currentTouchRotation{0, 0};
    bool isTouching = false;
    static constexpr int kNoFinger = -1;
    int dragFinger = kNoFinger;
    float resetCamPos = 3;
    float resetTime = 0;
    Quat targetRotation;
    Vec3 smoothedDirection{0, 0, 0};
    Ref<Transform> carLookedUpFor;  // the target `car` was last looked up on
    Ref<VehicleController> car;
    float towBack = 0;
};

} // namespace wc
