/*
 * Start copies the tuning fields into joint settings and hands them to whichever joints it finds.
 * Nothing here runs per frame, so changing a field or enable later has no effect on the joints
 * until Start runs again.
 */
#include "Scripts/MotoPhysic/MotoSuspensionManager.h"

#include <limits>

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/ConfigurableJoint.h"

namespace wc {

WC_REGISTER_COMPONENT(MotoSuspensionManager)

namespace {
// The fork's travel is held by a soft stop just past its rest, on top of the designer's spring.
constexpr float kFrontTravelLimit = 0.01f;
constexpr float kFrontLimitSpring = 6000;
constexpr float kFrontLimitDamper = 500;
} // namespace

void MotoSuspensionManager::Reflect(Reflector& r) {
    r.Field("enable", enable);
    r.Field("fSuspension", fSuspension);
    r.Field("rSuspension", rSuspension);
    r.Field("frontSpring", frontSpring);
    r.Field("frontDamper", frontDamper);
    r.Field("rearSpring", rearSpring);
    r.Field("rearDamper", rearDamper);
    r.Field("frontSuspensionMesh", frontSuspensionMesh);
    r.Field("spring", spring);
}

void MotoSuspensionManager::Start() {
    ConfigurableJoint* front = fSuspension ? fSuspension->GetComponent<ConfigurableJoint>() : nullptr;
    ConfigurableJoint* rear = rSuspension ? rSuspension->GetComponent<ConfigurableJoint>() : nullptr;
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    // Only the suspension axis of each joint is locked, and the springs are left unset because a
    // locked axis can't move against them.
    if (!enable) {
        if (front) front->SetYMotion(ConfigurableJointMotion::Locked);
        if (rear) rear->SetAngularXMotion(ConfigurableJointMotion::Locked);
        return;
    }
    if (front) {
        // The motion must be Limited for the linear limit below to act on this axis.
        front->SetYMotion(ConfigurableJointMotion::Limited);
        fLimit.limit = kFrontTravelLimit;
        fLimit.bounciness = 0;
        fLimit.contactDistance = 0;
        front->SetLinearLimit(fLimit);
        // This spring pushes back only beyond the limit: 0.01 past it adds 6000 * 0.01 = 60 of
        // force, before damping.
        fSpring.spring = kFrontLimitSpring;
        fSpring.damper = kFrontLimitDamper;
        front->SetLinearLimitSpring(fSpring);
        fDrive.positionSpring = frontSpring;
        fDrive.positionDamper = frontDamper;
        // No cap on the force, so the spring and damper values alone decide how hard the drive
        // pushes.
        fDrive.maximumForce = kUnbounded;
        front->SetYDrive(fDrive);
    }
    if (rear) {
        // The swing has no end stop here; the drive's spring alone brings it back.
        rear->SetAngularXMotion(ConfigurableJointMotion::Free);
        rDrive.positionSpring = rearSpring;
        rDrive.positionDamper = rearDamper;
        rDrive.maximumForce = kUnbounded;
        rear->SetAngularXDrive(rDrive);
    }
}

} // namespace wc
