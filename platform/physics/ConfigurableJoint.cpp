/*
 * Carries a joint component's settings to the physics world's joint record, held in state_ while
 * the component is active. Activation hands the whole component to the world, so values set
 * earlier are there to be read then. Setters store their value first and then ask for one of three
 * updates: new parameters, a new rest pose, or a full rebuild. Without a record those requests do
 * nothing.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {

WC_REGISTER_COMPONENT(ConfigurableJoint)

void ConfigurableJoint::Reflect(Reflector& r) {
    // The names given here are the keys for the data. Behind them, motion_ holds linear x, y, z in
    // slots 0 to 2 and angular x, y, z in 3 to 5, while drive_ has a single slot, 4, for angular Y
    // and Z together. The header's getters use the same numbering, so change both sides together.
    r.Field("connectedBody", connectedBody_);
    r.Field("anchor", anchor_);
    r.Field("connectedAnchor", connectedAnchor_);
    r.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
    r.Field("axis", axis_);
    r.Field("secondaryAxis", secondaryAxis_);
    r.Field("xMotion", motion_[0]);
    r.Field("yMotion", motion_[1]);
    r.Field("zMotion", motion_[2]);
    r.Field("angularXMotion", motion_[3]);
    r.Field("angularYMotion", motion_[4]);
    r.Field("angularZMotion", motion_[5]);
    r.Field("linearLimit", linearLimit_);
    r.Field("linearLimitSpring", linearLimitSpring_);
    r.Field("lowAngularXLimit", lowAngularXLimit_);
    r.Field("highAngularXLimit", highAngularXLimit_);
    r.Field("angularYLimit", angularYLimit_);
    r.Field("angularZLimit", angularZLimit_);
    r.Field("xDrive", drive_[0]);
    r.Field("yDrive", drive_[1]);
    r.Field("zDrive", drive_[2]);
    r.Field("angularXDrive", drive_[3]);
    r.Field("angularYZDrive", drive_[4]);
    r.Field("targetPosition", targetPosition_);
    r.Field("targetRotation", targetRotation_);
    r.Field("enableCollision", enableCollision_);
}

void ConfigurableJoint::OnActivated() { state_ = PhysicsWorld::Of(*this).state().AddJoint(*this); }

void ConfigurableJoint::OnDeactivated() {
    if (!state_) return;
    bullet::JointState* state = state_;
    // Cleared before the removal call, so a nested or later call finds null and returns at the
    // check above. OnRemoved relies on this when the joint was already deactivated.
    state_ = nullptr;
    PhysicsWorld::Of(*this).state().RemoveJoint(state);
}

void ConfigurableJoint::OnRemoved() { OnDeactivated(); }

void ConfigurableJoint::Rebase() {
    if (state_) PhysicsWorld::Of(*this).state().RebaseJoint(*state_);
}

void ConfigurableJoint::ParamsChanged() {
    if (state_) PhysicsWorld::Of(*this).state().ConfigureJoint(*state_);
}

void ConfigurableJoint::Rebuild() {
    if (state_) PhysicsWorld::Of(*this).state().RebuildJoint(*state_);
}

// Null attaches the joint to the world. Unlike the anchor and axis setters, this asks for a
// rebuild, since the joint's other end changes.
void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = body;
    Rebuild();
}

// Rebases even when the value is unchanged, so writing the same anchor again still takes the
// bodies' current relative pose as the rest pose.
void ConfigurableJoint::SetAnchor(Vec3 anchor) {
    anchor_ = anchor;
    Rebase();
}

void ConfigurableJoint::SetConnectedAnchor(Vec3 anchor) {
    connectedAnchor_ = anchor;
    Rebase();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    Rebase();
}

void ConfigurableJoint::SetAxis(Vec3 axis) {
    axis_ = axis;
    Rebase();
}

void ConfigurableJoint::SetSecondaryAxis(Vec3 axis) {
    secondaryAxis_ = axis;
    Rebase();
}

// The index is not checked here: the public setters pass 0 to 5, and SetDrive gets 0 to 4.
void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion m) {
    motion_[axis] = m;
    ParamsChanged();
}

void ConfigurableJoint::SetDrive(int axis, JointDrive d) {
    drive_[axis] = d;
    ParamsChanged();
}

void ConfigurableJoint::SetLinearLimit(SoftJointLimit limit) {
    linearLimit_ = limit;
    ParamsChanged();
}

void ConfigurableJoint::SetLinearLimitSpring(SoftJointLimitSpring spring) {
    linearLimitSpring_ = spring;
    ParamsChanged();
}

void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit limit) {
    lowAngularXLimit_ = limit;
    ParamsChanged();
}

void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit limit) {
    highAngularXLimit_ = limit;
    ParamsChanged();
}

void ConfigurableJoint::SetAngularYLimit(SoftJointLimit limit) {
    angularYLimit_ = limit;
    ParamsChanged();
}

void ConfigurableJoint::SetAngularZLimit(SoftJointLimit limit) {
    angularZLimit_ = limit;
    ParamsChanged();
}

void ConfigurableJoint::SetTargetPosition(Vec3 target) {
    targetPosition_ = target;
    ParamsChanged();
}

// Stored at unit length, so the getter may return other numbers than were passed: components 0, 0,
// 0, 2 come back as 0, 0, 0, 1.
void ConfigurableJoint::SetTargetRotation(Quat target) {
    targetRotation_ = target.normalized();
    ParamsChanged();
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    // An unchanged value returns early, which spares the joint a needless rebuild.
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    Rebuild();
}

} // namespace wc
