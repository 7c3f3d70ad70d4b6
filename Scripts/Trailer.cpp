/*
 * Pins bikes to the trailer's slots, hangs the trailer on a car by a joint, and shows the hub's
 * buttons for whichever of these is possible. Each frame Update poses the wheels, eases the leg
 * and picks the load or unload button from the bike the rider sits on. Hitching takes two steps:
 * OnTriggerEnter remembers the car's body and attach point, and AttachOnVeh then builds the joint
 * from them. While hitched, carConnected drives the leg, the wheel torque and the car's towing
 * flag. Start must run first, since it sizes the slot list and records the leg's tucked position.
 */
#include "Scripts/Trailer.h"

#include <algorithm>

#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace wc {

WC_REGISTER_COMPONENT(Trailer)

namespace {

// Loading needs the rider this close to the trailer and the bike this slow (speed units).
constexpr float kLoadReach = 6;
// In the unit of MotoController's speed. The test is strict, so a bike at exactly 1 cannot be
// loaded.
constexpr float kLoadMaxSpeed = 1;
// The leg hangs this far below its tucked position while the trailer stands alone, easing at this rate.
constexpr float kFootDrop = 0.4f;
// Share of the remaining way covered per second: a frame of 0.02 s closes 0.2 of the gap.
constexpr float kFootRate = 10;
constexpr float kNudgeTorque = 4;
constexpr float kNudgeBelowSpeed = 2;

// Shown or hidden only when that changes, so the buttons' activation callbacks never fire for nothing.
void Show(const Ref<GameObject>& button, bool shown) {
    if (GameObject* g = button.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

MobileController* Hub() { return MobileController::instance.get(); }

// The bike is three bodies, the frame and two physics wheels, and they must switch together: one
// left dynamic would go on being simulated while the others are held.
void SetBikeKinematic(MotoController& bike, bool kinematic) {
    bike.GetComponent<RigidBody>()->SetKinematic(kinematic);
    for (const Ref<GameObject>& wheel : {bike.motoGeometry.fPhysicsWheel, bike.motoGeometry.rPhysicsWheel})
        wheel->GetComponent<RigidBody>()->SetKinematic(kinematic);
}

} // namespace

float TrailerWheelNudge(float carSpeed, float carAccelerationInput) {
    // Input of either sign counts: speed 1.5 with input -0.3 gives 4, while speed 2 gives 0
    // whatever the input.
    return carSpeed < kNudgeBelowSpeed && carAccelerationInput != 0 ? kNudgeTorque : 0.0f;
}

void Trailer::Reflect(Reflector& r) {
    r.Field("attachPointTrailer", attachPointTrailer);
    r.Field("wheelColliders", wheelColliders);
    r.Field("wheelTransforms", wheelTransforms);
    r.Field("slots", slots);
    r.Field("foot", foot);
    r.Op("FindNearestMoto", &Trailer::FindNearestMoto);
    r.Op("PutMotoOnTrailer", &Trailer::PutMotoOnTrailer);
    r.Op("UnPutMotoOnTrailer", &Trailer::UnPutMotoOnTrailer);
    r.Op("AttachOnVeh", &Trailer::AttachOnVeh);
    r.Op("DittachOnVeh", &Trailer::DittachOnVeh);
}

void Trailer::Start() {
    instance = this;
    // Picks up a joint that is already on the trailer; while one is held, OnTriggerEnter offers no
    // hitch.
    configurableJoint = GetComponent<ConfigurableJoint>();
    // One entry for each slot, null meaning free; index k here and in slots is the same place.
    motosInSlot.assign(slots.size(), nullptr);
    if (Transform* f = foot.get()) footOriginalPosition = f->localPosition();
}

void Trailer::Update() {
    // The two lists run in parallel, so each collider needs a wheel transform at its own index.
    for (std::size_t k = 0; k < wheelColliders.size(); ++k)
        UpdateWheelPose(*wheelColliders[k], *wheelTransforms[k]);
    if (Transform* f = foot.get()) {
        const Vec3 target = carConnected ? footOriginalPosition : footOriginalPosition - Vec3{0, kFootDrop, 0};
        // The clamp keeps a frame longer than 0.1 s from carrying the leg past its target.
        f->SetLocalPosition(Vec3::Lerp(f->localPosition(), target, clamp01(kFootRate * Time::deltaTime())));
    }
    FindNearestMoto();
}

void Trailer::UpdateWheelPose(WheelCollider& collider, Transform& wheel) {
    Vec3 position;
    Quat rotation;
    collider.GetWorldPose(position, rotation);
    wheel.SetPositionAndRotation(position, rotation);
    // Detached, the wheels keep whatever torque they last had until the next hitch.
    if (const VehicleController* car = carConnected.get())
        collider.SetMotorTorque(TrailerWheelNudge(car->speed, car->accelerationInput));
}

// The index of the slot holding this bike, or -1 when it is not on the trailer.
int Trailer::SlotOf(const GameObject& bike) const {
    for (std::size_t k = 0; k < motosInSlot.size(); ++k)
        if (motosInSlot[k].get() == &bike) return static_cast<int>(k);
    return -1;
}

void Trailer::FindNearestMoto() {
    MobileController* hub = Hub();
    if (!hub) return;
    const ThirdPersonController* rider = ThirdPersonController::instance.get();
    const MotoController* bike = rider ? rider->motoIn.get() : nullptr;
    // With nobody riding, both buttons are hidden, so neither is left over from an earlier ride.
    if (!rider || !rider->inMoto || !bike) {
        Show(hub->buttonPutMotoInTrailer, false);
        Show(hub->buttonUnPutMotoInTrailer, false);
        return;
    }
    if (SlotOf(bike->gameObject()) < 0) {
        const float distance = Vec3::Distance(transform().position(), rider->transform().position());
        // The distance is taken to the trailer's own origin, not to the nearest slot.
        Show(hub->buttonPutMotoInTrailer, distance < kLoadReach && bike->speed < kLoadMaxSpeed);
        Show(hub->buttonUnPutMotoInTrailer, false);
    } else {
        // No check of reach or speed: a bike in a slot is held still on the trailer already.
        Show(hub->buttonUnPutMotoInTrailer, true);
        Show(hub->buttonPutMotoInTrailer, false);
    }
}

void Trailer::PutMotoOnTrailer() {
    const ThirdPersonController* rider = ThirdPersonController::instance.get();
    MotoController* bike = rider ? rider->motoIn.get() : nullptr;
    if (!bike) return;
    GameObject& obj = bike->gameObject();
    // A constraint on the bike means it is already pinned, so a second press cannot give it a
    // second slot.
    if (obj.GetComponent<ParentConstraint>()) return;
    const auto free = std::find_if(motosInSlot.begin(), motosInSlot.end(), [](const Ref<GameObject>& g) { return !g; });
    if (free == motosInSlot.end()) return;
    Transform& slot = *slots[static_cast<std::size_t>(free - motosInSlot.begin())];
    // ToggleEngine flips the state, so it is called only for a running engine; otherwise loading
    // would start it.
    if (bike->statusEngine) bike->ToggleEngine();
    obj.transform().SetPositionAndRotation(slot.position(), slot.rotation());
    auto* pin = obj.AddComponent<ParentConstraint>();
    // A single source at full weight makes the bike take the slot's pose, which is how it travels
    // with the trailer.
    ConstraintSource source;
    source.sourceTransform = &slot;
    source.weight = 1;
    pin->sources = {source};
    pin->weight = 1;
    pin->constraintActive = true;
    pin->SetEnabled(true);
    // Kinematic bodies leave the pose to the constraint; dynamic ones would be pulled by gravity
    // and contacts against it.
    SetBikeKinematic(*bike, true);
    *free = &obj;
}

void Trailer::UnPutMotoOnTrailer() {
    const ThirdPersonController* rider = ThirdPersonController::instance.get();
    MotoController* bike = rider ? rider->motoIn.get() : nullptr;
    if (!bike) return;
    GameObject& obj = bike->gameObject();
    ParentConstraint* pin = obj.GetComponent<ParentConstraint>();
    SetBikeKinematic(*bike, false);
    if (pin) obj.scene().Destroy(*pin);
    // The slot is found by the bike, not by a stored index, and freeing it is what lets
    // FindNearestMoto offer loading again.
    const int k = SlotOf(obj);
    if (k >= 0) motosInSlot[static_cast<std::size_t>(k)] = nullptr;
}

void Trailer::AttachOnVeh() {
    if (!attachPointTrailer) return;
    ConnectToCar(CarRB.get(), AttachPointCar.get());
    if (MobileController* hub = Hub()) {
        Show(hub->buttonDittachTrailer, true);
        Show(hub->buttonAttachTrailer, false);
    }
}

void Trailer::ConnectToCar(RigidBody* carRB, Transform* attachPointCar) {
    if (!carRB || !attachPointCar) return;
    // The attach point sits somewhere below the car, so the controller is looked for on the root
    // of its hierarchy.
    carConnected = attachPointCar->root().gameObject().GetComponent<VehicleController>();
    if (VehicleController* car = carConnected.get()) car->towing = true;
    auto* body = GetComponent<RigidBody>();
    // Held kinematic until the joint is complete, so that a half-configured joint cannot jerk the
    // trailer.
    body->SetKinematic(true);
    auto* joint = gameObject().AddComponent<ConfigurableJoint>();
    configurableJoint = joint;
    // Off, so that the connected anchor set below is kept instead of being computed from the
    // present poses.
    joint->SetAutoConfigureConnectedAnchor(false);
    // An anchor is given in the body's own space, so a local position fits only if the attach
    // point is a direct child of the trailer; the same goes for the car's point below.
    joint->SetAnchor(attachPointTrailer->localPosition());
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    // Locked position with free rotation makes a ball joint: the trailer can swing, pitch and roll
    // behind the car.
    joint->SetAngularXMotion(ConfigurableJointMotion::Free);
    joint->SetAngularYMotion(ConfigurableJointMotion::Free);
    joint->SetAngularZMotion(ConfigurableJointMotion::Free);
    joint->SetConnectedBody(carRB);
    joint->SetConnectedAnchor(attachPointCar->localPosition());
    body->SetKinematic(false);
}

void Trailer::DittachOnVeh() {
    if (!attachPointTrailer) return;
    if (ConfigurableJoint* joint = configurableJoint.get()) gameObject().scene().Destroy(*joint);
    // Cleared so that OnTriggerEnter accepts a car again.
    configurableJoint = nullptr;
    CarRB = nullptr;
    if (MobileController* hub = Hub()) Show(hub->buttonDittachTrailer, false);
    if (VehicleController* car = carConnected.get()) car->towing = false;
    carConnected = nullptr;
    // With the body and the point forgotten, the next hitch needs a fresh OnTriggerEnter;
    // AttachOnVeh alone does nothing.
    AttachPointCar = nullptr;
}

void Trailer::OnTriggerEnter(Collider& other) {
    // Only a trigger named AttachPoint counts, and only while no joint is held, so a second car
    // cannot replace the one being towed.
    if (!attachPointTrailer || configurableJoint || !other.isTrigger() || other.gameObject().name != "AttachPoint") return;
    RigidBody* rb = other.transform().root().gameObject().GetComponent<RigidBody>();
    if (!rb) return;
    if (MobileController* hub = Hub()) Show(hub->buttonAttachTrailer, true);
    CarRB = rb;
    AttachPointCar = &other.transform();
}

bool Trailer::InHitch(const Collider& other) const {
    const auto* hitch = attachPointTrailer->GetComponent<SphereCollider>();
    if (!hitch) return false;
    // Triggers must be included in the query, because the car's attach point is one itself.
    const std::vector<Collider*> inside = Physics::OverlapSphere(attachPointTrailer->position(), hitch->radius(),
                                                                 Physics::AllLayers, QueryTriggerInteraction::Collide);
    return std::find(inside.begin(), inside.end(), &other) != inside.end();
}

void Trailer::OnTriggerExit(Collider& other) {
    // Exits of other colliders are ignored; only the remembered point can end the hitch.
    if (!attachPointTrailer || &other.transform() != AttachPointCar.get()) return;
    // Backed in deep, the car's tow ball also reaches over the tongue and the leg, whose colliders report
    // to the trailer as well: coming off those, as the hitched trailer snaps onto the ball, is no leaving
    // of the hitch.
    if (InHitch(other)) return;
    if (MobileController* hub = Hub()) {
        Show(hub->buttonAttachTrailer, false);
        Show(hub->buttonDittachTrailer, false);
    }
    // A real departure undoes everything, as DittachOnVeh does. If the car was never hitched, this
    // only hides the button and forgets the car.
    if (VehicleController* car = carConnected.get()) car->towing = false;
    carConnected = nullptr;
    if (ConfigurableJoint* joint = configurableJoint.get()) gameObject().scene().Destroy(*joint);
    configurableJoint = nullptr;
    CarRB = nullptr;
    AttachPointCar = nullptr;
}

} // namespace wc
