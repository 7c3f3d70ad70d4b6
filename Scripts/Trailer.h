#pragma once
// The bike trailer (one a scene). A rider who comes close on a bike and nearly stops can load it: the
// bike stands on the first free slot, frozen and pinned there, and travels with the trailer; riding a
// loaded bike offers to unload it. A car that backs its "AttachPoint" into the hitch trigger can be
// hitched: a joint holds the hitch on the car's point and lets it turn freely about it. The support leg
// drops when the trailer stands alone and tucks up while it is towed.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec3.h"

namespace wc {

class ConfigurableJoint;
class RigidBody;
class VehicleController;
class WheelCollider;

// The wheels' roll-off nudge while hitched: torque 4 while the car pulls from below 2 (its speed), else 0.
float TrailerWheelNudge(float carSpeed, float carAccelerationInput);

class Trailer : public Behaviour {
    WC_COMPONENT(Trailer)
public:
    Ref<Transform> attachPointTrailer;
    std::vector<Ref<WheelCollider>> wheelColliders;
    std::vector<Ref<Transform>> wheelTransforms;
    std::vector<Ref<Transform>> slots;
    Ref<Transform> foot;

    static inline Ref<Trailer> instance;

    void FindNearestMoto();
    void PutMotoOnTrailer();
    void UnPutMotoOnTrailer();
    void AttachOnVeh();
    void DittachOnVeh();

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Read-outs for scripts and tests: the bike each slot holds, and whether a car is hitched.
    const std::vector<Ref<GameObject>>& slotContents() const { return motosInSlot; }
    bool isHitched() const { return static_cast<bool>(carConnected); }

private:
    void ConnectToCar(RigidBody* carRB, Transform* attachPointCar);
    void UpdateWheelPose(WheelCollider& collider, Transform& wheel);
    int SlotOf(const GameObject& bike) const;
    bool InHitch(const Collider& other) const;

    std::vector<Ref<GameObject>> motosInSlot;
    Vec3 footOriginalPosition;
    Ref<ConfigurableJoint> configurableJoint;
    Ref<VehicleController> carConnected;
    Ref<RigidBody> CarRB;
    Ref<Transform> AttachPointCar;
};

} // namespace wc
