#pragma once
// A six-axis joint from this object's body to connectedBody (or to the world when it is empty). Its frame
// is the anchor with axis as X and secondaryAxis as Y, in this object's frame. Setting the anchor, the axes
// or the connected body re-bases the joint on the bodies' poses at that moment: the current relative pose
// becomes the joint's rest pose. That is what lets the bike steer its front wheel by writing the wheel's
// rotation and then its joint's axis every step.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/JointDrive.h"
#include "platform/physics/SoftJointLimit.h"
#include "platform/physics/SoftJointLimitSpring.h"

namespace wc {

class RigidBody;
namespace bullet { struct JointState; class WorldState; }

enum class ConfigurableJointMotion : int { Locked, Limited, Free };

class ConfigurableJoint final : public Component {
    WC_COMPONENT(ConfigurableJoint)
public:
    RigidBody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(RigidBody* body);
    Vec3 anchor() const { return anchor_; }
    void SetAnchor(Vec3 anchor);
    // In the connected body's frame, or in world space without one. Written by the joint while
    // autoConfigureConnectedAnchor is on.
    Vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec3 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    Vec3 axis() const { return axis_; }
    void SetAxis(Vec3 axis);
    Vec3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(Vec3 axis);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    // Linear limit in metres, each way from the rest position, on every limited linear axis.
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void SetLinearLimit(SoftJointLimit limit);
    SoftJointLimitSpring linearLimitSpring() const { return linearLimitSpring_; }
    void SetLinearLimitSpring(SoftJointLimitSpring spring);
    // Angular limits in degrees: X from low to high, Y and Z symmetric (at most 89).
    SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(SoftJointLimit limit);
    SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(SoftJointLimit limit);
    SoftJointLimit angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(SoftJointLimit limit);
    SoftJointLimit angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(SoftJointLimit limit);

    JointDrive xDrive() const { return drive_[0]; }
    JointDrive yDrive() const { return drive_[1]; }
    JointDrive zDrive() const { return drive_[2]; }
    JointDrive angularXDrive() const { return drive_[3]; }
    // Drives rotation about Y and Z together.
    JointDrive angularYZDrive() const { return drive_[4]; }
    void SetXDrive(JointDrive d) { SetDrive(0, d); }
    void SetYDrive(JointDrive d) { SetDrive(1, d); }
    void SetZDrive(JointDrive d) { SetDrive(2, d); }
    void SetAngularXDrive(JointDrive d) { SetDrive(3, d); }
    void SetAngularYZDrive(JointDrive d) { SetDrive(4, d); }
    // Drive targets in the joint frame, relative to the rest pose.
    Vec3 targetPosition() const { return targetPosition_; }
    void SetTargetPosition(Vec3 target);
    Quat targetRotation() const { return targetRotation_; }
    void SetTargetRotation(Quat target);
    // Whether the two bodies still collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    void Reflect(Reflector& r) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    friend class bullet::WorldState;
    void SetMotion(int axis, ConfigurableJointMotion m);
    void SetDrive(int axis, JointDrive d);
    void Rebase();
    void ParamsChanged();
    void Rebuild();

    Ref<RigidBody> connectedBody_;
    Vec3 anchor_;
    Vec3 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    Vec3 axis_ = Vec3::right();
    Vec3 secondaryAxis_ = Vec3::up();
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_;
    SoftJointLimitSpring linearLimitSpring_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
    JointDrive drive_[5];
    Vec3 targetPosition_;
    Quat targetRotation_;
    bool enableCollision_ = false;
    bullet::JointState* state_ = nullptr;
};

} // namespace wc
