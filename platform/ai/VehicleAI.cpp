/*
 * Turns a planned route into car inputs once a frame. Start finds the pathfinder, the body and the
 * input operation; after that Update refreshes the plan when following, asks SteerAlong for
 * inputs, and lets the reversing and straightening timers override them before Provide hands them
 * on. Plan and SteerAlong share route_ and next_, so a new route must also reset the index.
 */
#include "platform/ai/VehicleAI.h"

#include <cmath>

#include "platform/ai/VehiclePathfinder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

namespace wc {

WC_REGISTER_COMPONENT(VehicleAI)

void VehicleAI::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("vehicleRigidBody", vehicleRigidBody);
    r.Field("mode", mode);
    r.Field("maxSpeed", tuning.maxSpeed);
    r.Field("cornerSpeed", tuning.cornerSpeed);
    r.Field("braking", tuning.braking);
    r.Field("lookAhead", tuning.lookAhead);
    r.Field("lookAheadPerSpeed", tuning.lookAheadPerSpeed);
    r.Field("maxSteerAngle", tuning.maxSteerAngle);
    r.Field("throttleGain", tuning.throttleGain);
    r.Field("arriveDistance", tuning.arriveDistance);
    r.Field("replanSeconds", replanSeconds);
    r.Field("replanMetres", replanMetres);
    r.Field("stuckSeconds", stuckSeconds);
    r.Field("reverseSeconds", reverseSeconds);
    r.Field("straightenSeconds", straightenSeconds);
    r.Op("SwitchMode", &VehicleAI::SwitchMode);
    r.Op("DriveToDestination", &VehicleAI::DriveToDestination);
}

void VehicleAI::Start() {
    vehicleRigidBody = GetComponent<RigidBody>();
    pathfinder_ = GetComponent<VehiclePathfinder>();
    for (const auto& c : gameObject().components()) {
        if (!c->alive() || c.get() == this) continue;
        // `op` may point into this local, so the operation is copied out before the loop body
        // ends.
        Operation storage;
        if (const Operation* op = FindOperation(*c, "ProvideInputs", storage); op && op->arity == 3) {
            provideInputs_ = *op;
            hasInputs_ = true;
            break;
        }
    }
    if (!hasInputs_) Log::Error("VehicleAI: " + gameObject().name + " não tem um controle com ProvideInputs");
}

void VehicleAI::SwitchMode(VehicleAIMode newMode) {
    if (mode == newMode) return;
    mode = newMode;
    // Makes the next DriveToDestination plan at once, however near the old destination is.
    planned_ = false;
    route_.clear();
}

void VehicleAI::DriveToDestination(Vec3 destination) {
    if (!pathfinder_) {
        Log::Error("VehicleAI: " + gameObject().name + " não tem componente de navegação (VehiclePathfinder)");
        return;
    }
    // Only an idle car changes mode here, so the calls Update makes while following leave
    // FollowTarget in place.
    if (mode == VehicleAIMode::Idle) mode = VehicleAIMode::DriveToDestination;
    // A destination that moved little keeps the route until it is due to be planned again.
    if (planned_ && Vec3::Distance(destination, plannedTo_) < replanMetres && sincePlan_ < replanSeconds) return;
    Plan(destination);
}

void VehicleAI::Plan(Vec3 destination) {
    // Set even when the search fails, so an unreachable destination is not searched for again
    // every frame.
    planned_ = true;
    plannedTo_ = destination;
    sincePlan_ = 0;
    next_ = 0;
    if (!pathfinder_->FindPath(transform().position(), destination, route_)) route_.clear();
}

void VehicleAI::Provide(float acceleration, float steering, float handbrake) {
    if (!hasInputs_) return;
    // The car keeps its inputs until they change: a parked car's held handbrake is handed over once.
    const Vec3 inputs{acceleration, steering, handbrake};
    // provided_ lets the first hand-over through even if it equals the initial lastInputs_.
    if (provided_ && inputs == lastInputs_) return;
    provided_ = true;
    lastInputs_ = inputs;
    provideInputs_.invoke(Json::array({acceleration, steering, handbrake}));
}

void VehicleAI::Update() {
    const float dt = Time::deltaTime();
    sincePlan_ += dt;
    if (!pathfinder_) return;
    if (mode == VehicleAIMode::Idle) {
        // Parked: the handbrake holds it where it stands.
        Provide(0, 0, 1);
        return;
    }
    if (mode == VehicleAIMode::FollowTarget && target) DriveToDestination(target->position());
    const Transform& t = transform();
    VehiclePose pose{t.position(), t.forward(), t.right(), 0};
    if (vehicleRigidBody) pose.forwardSpeed = Vec3::Dot(vehicleRigidBody->velocity(), pose.forward);
    // Runs during reversing too, so next_ keeps up with the car; inputs_ then holds what the route
    // asks for, not what the car is given.
    inputs_ = SteerAlong(route_, next_, pose, tuning);

    if (reversing_ > 0) {
        // Backing out: full reverse with the wheel turned the other way, so the nose swings toward the route.
        reversing_ -= dt;
        reversedFor_ += dt;
        // Pinned behind too (a post at a rear corner): straight ahead gets it off instead.
        if (reversedFor_ > 0.6f && std::fabs(pose.forwardSpeed) < 0.3f) {
            reversing_ = 0;
            straighten_ = straightenSeconds;
        }
        Provide(-1, reverseSteer_, 0);
        return;
    }
    if (straighten_ > 0) {
        straighten_ -= dt;
        inputs_.steering = 0;
    }
    // Only unbroken pushing counts: one frame of braking, arrival or movement starts the count
    // again. With the default throttleGain of 0.35, an input above 0.3 means more than about 0.86
    // m/s of speed is missing.
    if (!inputs_.arrived && inputs_.acceleration > 0.3f && std::fabs(pose.forwardSpeed) < 0.6f) stuckFor_ += dt;
    else stuckFor_ = 0;
    if (stuckFor_ >= stuckSeconds) {
        stuckFor_ = 0;
        // Takes effect on the next frame; this one still hands over the forward inputs.
        reversing_ = reverseSeconds;
        reversedFor_ = 0;
        // Zero steering, as while straightening, counts as right and reverses with -1.
        reverseSteer_ = inputs_.steering >= 0 ? -1.0f : 1.0f;
    }
    Provide(inputs_.acceleration, inputs_.steering, inputs_.handbrake);
}

} // namespace wc
