#include "Scripts/MotoPhysic/BikeCamera.h"

#include "Scripts/GameManager.h"
#include "Scripts/MotoPhysic/BikeCameraMath.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Easing.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UIRect.h"


namespace wc {

WC_REGISTER_COMPONENT(BikeCamera)

namespace {

// After the finger leaves the screen the orbit holds its angle this long (3 s less the 0.2 s margin)
// before settling back behind the bike.
constexpr float kResetSeconds = 3;
constexpr float kFollowTakesOverBelow = 0.2f;
// The touch orbit exaggerates the drag a little more in pitch than in yaw.
constexpr float kOrbitPitchGain = 1.5f;
constexpr float kOrbitYawGain = 1.2f;
constexpr float kTravelDirectionRate = 5;
constexpr float kFovRate = 3;
// The first-person eye rises a little in a car so the dashboard does not fill the view.
constexpr float kFirstPersonLift = 0.12f;
// The drone flies 2 m per real second at full stick, never farther than 14 m out, and gives up on a
// target that has gone beyond 55 m.
constexpr float kDroneSpeed = 2;
constexpr float kDroneRadius = 0.3f;
constexpr float kDroneLeash = 14;
constexpr float kDroneGiveUp = 55;
// The view backs off over about a second when the trailer is hitched, and closes in as it goes.
constexpr float kTowEaseRate = 2.5f;

Quat Orbit(Vec2 touchRotation) {
    return Quat::Euler(kOrbitPitchGain * touchRotation.x, kOrbitYawGain * touchRotation.y, 0);
}

} // namespace

void BikeCamera::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("smoothness", smoothness);
    r.Field("distance", distance);
    r.Field("forwardFollow", forwardFollow);
    r.Field("height", height);
    r.Field("angle", angle);
    r.Field("cameraLimit", cameraLimit);
    r.Field("touchArea", touchArea);
    r.Field("cameraMode", cameraMode);
    r.Field("collisionLayers", collisionLayers);
    r.Field("collisionRadius", collisionRadius);
    r.Field("adjustDistance", adjustDistance);
    r.Field("towDistance", towDistance);
    r.Field("droneMode", droneMode);
    r.Op("CameraSwitch", &BikeCamera::CameraSwitch);
    r.Op("HandleFreeCam", &BikeCamera::HandleFreeCam);
}

void BikeCamera::Start() {
    instance = this;
    currentCamera = GetComponent<Camera>();
    // The drone view's depth of field reads the depth of the frame.
    if (Camera* cam = currentCamera.get()) cam->depthTextureMode = DepthTextureMode::Depth;
}

void BikeCamera::CameraSwitch() {
    if (!enabled()) return;
    cameraMode = NextCameraMode(cameraMode);
}

void BikeCamera::LateUpdate() {
    if (!target) return;
    HandleCameraView();
    HandleCameraFOV();
    UpdateResetTime();
    HandlePinchZoom();
}

void BikeCamera::HandleCameraView() {
    // Taken once and then kept: the travel-aligned view keeps reading the first bike it framed.
    if (!bikeRigidbody)
        if (RigidBody* rb = target->GetComponentInParent<RigidBody>()) bikeRigidbody = rb;
    if (droneMode) {
        HandleFreeCam();
        return;
    }
    switch (cameraMode) {
    case 3:
    case 1:
        HandleTouchCamera();
        ShowFirstVisionHidden(true);
        break;
    case 2:
        FistVision();
        ShowFirstVisionHidden(false);
        break;
    default: break;
    }
}

void BikeCamera::ShowFirstVisionHidden(bool shown) {
    ThirdPersonController* rider = ThirdPersonController::instance.get();
    if (!rider) return;
    for (const Ref<GameObject>& part : rider->NoOnFirstVision)
        if (GameObject* g = part.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

bool BikeCamera::InTouchArea(Vec2 screenPoint) {
    UIRect* area = touchArea.get();
    return area && area->Contains(screenPoint);
}

bool BikeCamera::OnControl(const Touch& touch) const {
    const EventSystem* events = gameObject().scene().FindSystem<EventSystem>();
    return events && events->pressedObject(touch.fingerId);
}

// Only a finger that came down on open screen turns the view, and only that finger moves and ends the
// drag: a thumb held on the throttle or the stick is no drag, so the follow view still settles behind
// the bike while the throttle is held, and the other thumb can still swing the orbit.
void BikeCamera::SampleTouches() {
    if (Input::touchCount() == 0) {
        isTouching = false;
        dragFinger = kNoFinger;
        return;
    }
    for (const Touch& touch : Input::touches()) {
        if (!InTouchArea(touch.position)) continue;
        if (touch.phase == TouchPhase::Began) {
            if (OnControl(touch)) continue;
            touchStartPos = touch.position;
            isTouching = true;
            dragFinger = touch.fingerId;
            return;
        }
        if (touch.fingerId != dragFinger) continue;
        switch (touch.phase) {
        case TouchPhase::Moved:
            if (isTouching) {
                const Vec2 drag = touch.position - touchStartPos;
                touchStartPos = touch.position;
                smoothTouchRotation = DragTouchRotation(smoothTouchRotation, drag, cameraLimit);
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            isTouching = false;
            dragFinger = kNoFinger;
            break;
        case TouchPhase::Began:
        case TouchPhase::Stationary: break;
        }
        return;
    }
}

Quat BikeCamera::SmoothTouchOrbit(float dt) {
    currentTouchRotation = Vec2::Lerp(currentTouchRotation, smoothTouchRotation, clamp01(dt * smoothness * 5));
    return Orbit(currentTouchRotation);
}

void BikeCamera::HandleTouchCamera() {
    const float dt = Time::deltaTime();
    SampleTouches();

    const bool onBike = target->root().GetComponent<MotoController>() != nullptr;
    if (isTouching || !onBike || cameraMode == 3) {
        resetCamPos = kResetSeconds;
    } else {
        resetCamPos -= dt;
        if (resetCamPos < kFollowTakesOverBelow) {
            FollowCamera();
            return;
        }
    }

    const Vec3 back{0, height, -BackDistance(dt)};
    Vec3 desired;
    if (cameraMode == 1) {
        desired = target->position() + SmoothTouchOrbit(dt) * back;
    } else {
        RigidBody* rb = bikeRigidbody.get();
        if (!rb) return;
        const Vec3 v = rb->velocity().normalized();
        const Vec3 flat = Vec3{v.x, 0, v.z}.normalized();
        smoothedDirection = Vec3::Lerp(smoothedDirection, flat, clamp01(kTravelDirectionRate * dt));
        const Quat heading = Quat::LookRotation(smoothedDirection);
        targetRotation = heading * SmoothTouchOrbit(dt);
        desired = target->position() + targetRotation * back;
    }

    const Vec3 pivot = target->position() + Vec3::up() * height;
    transform().SetPosition(GetCameraPositionWithCollision(pivot, desired));
    transform().LookAt(pivot);
}

void BikeCamera::FollowCamera() {
    const float dt = Time::deltaTime();
    const float yaw = smoothDampAngle(transform().eulerAngles().y, target->eulerAngles().y, yVelocity,
                                      smoothness * 0.25f, dt);
    const Quat rotation = Quat::Euler(angle, yaw, 0);
    transform().SetRotation(rotation);
    const Vec3 desired = target->position() + (rotation * Vec3::back()) * BackDistance(dt) +
                         transform().up() * height;
    const Vec3 pivot = target->position() + Vec3::up() * height;
    transform().SetPosition(GetCameraPositionWithCollision(pivot, desired));
    transform().LookAt(pivot);
}

float BikeCamera::BackDistance(float dt) {
    if (carLookedUpFor.get() != target.get()) {
        carLookedUpFor = target;
        car = target->GetComponent<VehicleController>();
    }
    const float goal = car && car->towing ? towDistance : 0;
    towBack += (goal - towBack) * clamp01(kTowEaseRate * dt);
    return distance + adjustDistance + towBack;
}

void BikeCamera::FistVision() {
    const ThirdPersonController* rider = ThirdPersonController::instance.get();
    const Transform* eyes = rider ? rider->FirstVisionPos.get() : nullptr;
    if (!eyes) return;
    const float yaw = smoothDampAngle(transform().eulerAngles().y, target->eulerAngles().y, yVelocity,
                                      smoothness * 0.05f, Time::deltaTime());
    transform().SetRotation(Quat::Euler(angle, yaw, 0));
    transform().SetPosition(eyes->position() + eyes->up() * (adjustDistance > 0 ? kFirstPersonLift : 0.0f));
}

Vec3 BikeCamera::GetCameraPositionWithCollision(Vec3 targetPos, Vec3 desiredCamPos) {
    const Vec3 offset = desiredCamPos - targetPos;
    RaycastHit hit;
    // Triggers (a bike's reach zone, a hitch) are no walls: the camera looks through them.
    if (Physics::SphereCast(targetPos, collisionRadius, offset.normalized(), hit, offset.magnitude(), collisionLayers,
                            QueryTriggerInteraction::Ignore))
        return hit.point + hit.normal * collisionRadius;
    return desiredCamPos;
}

void BikeCamera::HandleFreeCam() {
    const float dtr = Time::unscaledDeltaTime();
    float jh = 0, jv = 0;
    if (MobileController* hub = MobileController::instance.get())
        if (GameObject* drone = hub->droneController.get())
            if (const Joystick* stick = drone->GetComponentInChildren<Joystick>(true)) {
                jh = stick->Horizontal();
                jv = stick->Vertical();
            }

    const float step = kDroneSpeed * dtr;
    const Vec3 p = transform().position();
    Vec3 c = p;
    const Vec3 fwd = transform().forward();
    const Vec3 right = transform().right();
    RaycastHit hit;
    // Both casts start where the drone is now, so a wall ahead does not stop a sideways slide.
    const auto blocked = [&](Vec3 direction) {
        return Physics::SphereCast(p, kDroneRadius, direction.normalized(), hit, step, Physics::DefaultRaycastLayers,
                                   QueryTriggerInteraction::Ignore);
    };
    if (jv != 0 && !blocked(fwd * jv)) c += fwd * (step * jv);
    if (jh != 0 && !blocked(right * jh)) c += right * (step * jh);

    const Vec3 goal = target->position();
    if (Vec3::Distance(c, goal) <= kDroneLeash || Vec3::Distance(c, goal) < Vec3::Distance(p, goal))
        transform().SetPosition(c);
    if (Vec3::Distance(transform().position(), goal) > kDroneGiveUp) CloseDroneView();

    SampleTouches();
    currentTouchRotation = Vec2::Lerp(currentTouchRotation, smoothTouchRotation, clamp01(dtr * smoothness * 5));
    transform().SetRotation(Orbit(currentTouchRotation));
}

void BikeCamera::CloseDroneView() {
    if (GameManager* manager = GameManager::instance.get()) manager->ToggleDrone();
}

void BikeCamera::HandleCameraFOV() {
    Camera* cam = currentCamera.get();
    if (!cam) return;
    const float goal = CameraFieldOfViewTarget(cameraMode, adjustDistance);
    cam->fieldOfView = lerp(cam->fieldOfView, goal, clamp01(kFovRate * Time::deltaTime()));
}

void BikeCamera::UpdateResetTime() {
    if (resetTime > 0) resetTime = moveTowards(resetTime, 0, Time::deltaTime());
}

void BikeCamera::HandlePinchZoom() {
    if (Input::touchCount() != 2) return;
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    if (!InTouchArea(a.position) || !InTouchArea(b.position)) return;
    // A thumb on the throttle and a finger dragging the view are no pinch.
    if (OnControl(a) || OnControl(b)) return;
    const float previous = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float current = Vec2::Distance(a.position, b.position);
    distance = PinchZoomDistance(distance, previous, current);
}

} // namespace wc
