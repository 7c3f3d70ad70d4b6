#pragma once
// Drives the car it sits on through the car's own inputs: every frame it hands acceleration, steering
// and handbrake to the "ProvideInputs" operation of the car's controller. It follows a target object, or
// drives to a destination, along a route planned on the navigation mesh by the car's
// VehiclePathfinder; it brakes for the corners ahead and backs out when it is stuck against something.
#include <vector>

#include "platform/ai/VehicleSteering.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace wc {

class RigidBody;
class VehiclePathfinder;

enum class VehicleAIMode : int { Idle, FollowTarget, DriveToDestination };

class VehicleAI final : public Behaviour {
    WC_COMPONENT(VehicleAI)
public:
    Ref<Transform> target;             // followed in FollowTarget mode
    Ref<RigidBody> vehicleRigidBody;   // the car's body, taken when the object starts
    VehicleAIMode mode = VehicleAIMode::Idle;
    VehicleTuning tuning;
    float replanSeconds = 1;           // how often a route to a moving destination is planned again
    float replanMetres = 3;            // or sooner, when the destination has moved this far
    float stuckSeconds = 1.2f;         // pushing without moving this long means stuck
    float reverseSeconds = 1.8f;       // then it backs out for this long
    float straightenSeconds = 1.2f;    // backing out that gets nowhere gives way to this long straight ahead

    void SwitchMode(VehicleAIMode newMode);
    // Drives toward `destination` along the road network, planning the route again when it has moved.
    void DriveToDestination(Vec3 destination);
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    const std::vector<Vec3>& route() const { return route_; }
    const VehicleInputs& inputs() const { return inputs_; }
    bool isReversing() const { return reversing_ > 0; }

private:
    void Plan(Vec3 destination);
    void Provide(float acceleration, float steering, float handbrake);

    Operation provideInputs_;
    bool hasInputs_ = false;
    bool provided_ = false;
    Vec3 lastInputs_;  // acceleration, steering, handbrake last handed to the car
    VehiclePathfinder* pathfinder_ = nullptr;
    std::vector<Vec3> route_;
    std::size_t next_ = 0;
    Vec3 plannedTo_;
    bool planned_ = false;
    float sincePlan_ = 0;
    float stuckFor_ = 0;
    float reversing_ = 0;
    float reversedFor_ = 0;
    float reverseSteer_ = 0;
    float straighten_ = 0;
    VehicleInputs inputs_;
};

} // namespace wc
