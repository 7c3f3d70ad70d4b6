#pragma once
#include <LinearMath/btTransform.h>

#include "platform/core/Object.h"
#include "platform/physics/WheelHit.h"
#include "platform/physics/bullet/WheelReach.h"

namespace wc {
class WheelCollider;
class Collider;
}

namespace wc::bullet {

struct BodyState;

struct WheelState {
    WheelCollider* wheel = nullptr;
    BodyState* body = nullptr;
    bool pending = true;
    // The wheel object's pose in the body object's frame (refreshed every step).
    btTransform local = btTransform::getIdentity();
    float omega = 0;            // spin, rad/s
    float spin = 0;             // angle, rad
    float suspensionLength = 0; // hard point to wheel centre
    bool grounded = false;
    // Torques and steering as the last step saw them: a change wakes the body at the next step.
    float motorTorque = 0, brakeTorque = 0, steerAngle = 0;
    WheelHit hit;
    Ref<Collider> ground;
    WheelReach reach;  // gathered at the start of each step
};

} // namespace wc::bullet
