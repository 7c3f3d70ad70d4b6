#pragma once
// Sets up a bike's two suspension joints once, when the bike starts: the front slides along its joint's
// Y axis against a spring, the rear swings about its joint's X axis against a spring. Switched off, both
// joints are locked. The springs then work inside the physics.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vec3.h"
#include "platform/physics/JointDrive.h"
#include "platform/physics/SoftJointLimit.h"
#include "platform/physics/SoftJointLimitSpring.h"

namespace wc {

class MotoController;

class MotoSuspensionManager : public Behaviour {
    WC_COMPONENT(MotoSuspensionManager)
public:
    bool enable = false;
    // Objects carrying the front and rear suspension joints; either may be empty.
    Ref<GameObject> fSuspension;
    Ref<GameObject> rSuspension;
    float frontSpring = 0;
    float frontDamper = 0;
    float rearSpring = 0;
    float rearDamper = 0;
    Ref<GameObject> frontSuspensionMesh;
    Ref<GameObject> spring;

    void Reflect(Reflector& r) override;
    void Start() override;

private:
    Ref<MotoController> motoController;
    JointDrive fDrive;
    JointDrive rDrive;
    SoftJointLimit fLimit;
    SoftJointLimitSpring fSpring;
    Vec3 initialSpringScale;
};

} // namespace wc
