#pragma once
// The player's rider. On foot he walks and sprints where the joystick points, relative to the camera,
// and looks for a bike and a car within reach; seated he drives the riding pose and the speed read-out.
// He mounts and dismounts bikes and cars, falls as a ragdoll and stands up again, and puts his hands
// and feet on the vehicle through IK.
#include <vector>

#include "Scripts/TPS/Manobra.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace wc {

class MotoController;
class VehicleController;
class MobileController;
class CharacterController;
class RigidBody;
class Animator;
class RigBuilder;
class Rig;
class TwoBoneIKConstraint;
class ParentConstraint;

class ThirdPersonController : public Behaviour {
    WC_COMPONENT(ThirdPersonController)
public:
    float velocity = 5;            // walking speed, m/s
    float sprintAdittion = 3.5f;   // added while sprinting, m/s
    float rotationSpeed = 5;       // fraction per second of the remaining turn toward the stick
    Ref<GameObject> camera;        // the object with the BikeCamera; its axes steer walking
    Ref<GameObject> bag;           // the delivery bag on his back; the phone shows and hides it
    bool inMoto = false;
    bool inCarro = false;
    Ref<Transform> FirstVisionPos;
    std::vector<Ref<GameObject>> NoOnFirstVision;
    Ref<MotoController> nearestMoto;
    Ref<MotoController> motoIn;
    Ref<VehicleController> nearestCar;
    Ref<VehicleController> carIn;
    float leftFootWeight = 0;
    float rightFootWeight = 0;
    float rightHandWeight = 0;
    float leftHandWeight = 0;
    Ref<TwoBoneIKConstraint> leftHandIK;
    Ref<TwoBoneIKConstraint> rightHandIK;
    Ref<TwoBoneIKConstraint> leftFootIK;
    Ref<TwoBoneIKConstraint> rightFootIK;
    std::vector<Manobra> manobraList;
    int atualManobra = 0;          // 0 = none; n selects manobraList[n - 1]
    float wheelieInclination = 0;  // |bike wheelieInclination| while riding

    static inline Ref<ThirdPersonController> instance;

    // Bound to the enter and exit buttons; each starts its timed sequence.
    void EnterBike();
    void ExitBike();
    void EnterCar();
    void ExitCar();
    Coroutine EnterBikeEnum();
    Coroutine ExitBikeEnum();
    Coroutine EnterCarEnum();
    Coroutine ExitCarEnum();

    // The ridden bike calls this on a crash.
    void ActiveRagdollOnColision();
    void EnableRagdoll();
    // Stands him up where the hips lie; also the advert layer's "Ragdolled" reward.
    void DisableRagdoll();
    Coroutine RagdollTimer();

    // Empty transforms clear a target.
    void SetIKTargets(Ref<Transform> leftHandTarget, Ref<Transform> rightHandTarget, Ref<Transform> leftFootTarget,
                      Ref<Transform> rightFootTarget, Ref<Transform> leftHint, Ref<Transform> rightHint);
    void SetIKLeftHand();
    void SetIKRightHand();
    void HandleHandAcceletation();
    void HandleManobra();
    void SetManobra(int idManobra);

    void Reflect(Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Working state, read by tests and the inspector.
    bool isRagdolled() const { return ragdolled; }
    bool sprinting() const { return isSprinting; }
    int fallCount() const { return ragdolledTimes; }
    float currentVerticalVelocity() const { return verticalVelocity; }
    ParentConstraint* throttleGripConstraint() const { return rightHandParentConstraint.get(); }
    Animator* riderAnimator() const { return animator.get(); }
    CharacterController* characterController() const { return cc.get(); }

private:
    void HandleInputs();
    void MoveCharacter();
    void VerifyNearestMoto();
    void VerifyNearestCar();
    void UpdateIKWeights();
    void RidingStep(float dt);
    void CarStep();
    void Straighten(float t);

    bool isSprinting = false;
    bool ragdolled = false;
    float gravity = 9.8f;
    float inputHorizontal = 0;
    float inputVertical = 0;
    float verticalVelocity = 0;
    Ref<Animator> animator;
    Ref<RigBuilder> rigBuilder;
    Ref<Rig> rig;
    Ref<CharacterController> cc;
    Ref<MobileController> mobileController;
    Ref<ParentConstraint> rightHandParentConstraint;
    Vec3 startPosOffset;
    Vec3 startRotOffset;
    std::vector<Ref<RigidBody>> rigidBodies;
    int ragdolledTimes = 0;
    // The bike's velocity in the last riding step, before a crash changed it: the fall keeps it.
    Vec3 throwVelocity_;
    // Counts falls, so a fourth fall's safety wait never stands up a later fall.
    int fallSerial_ = 0;
};

} // namespace wc
