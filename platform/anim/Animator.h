#pragma once
// Drives a humanoid figure's pose from named parameters: bools pick the state, floats blend layers,
// triggers fire once. Late every frame it writes the pose into the bones of the HumanoidSkeleton on its
// object, then lets the object's RigBuilder solve its IK on top.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanBone.h"
#include "platform/anim/Pose.h"
#include "platform/core/Behaviour.h"

namespace wc {

class HumanoidSkeleton;
class Transform;

class Animator : public Behaviour {
    WC_COMPONENT(Animator)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    Transform* GetBoneTransform(HumanBone bone) const;
    // The state the figure is in (or fading into), "" before the first evaluation.
    const std::string& currentState() const { return stateName_; }
    float stateTime() const { return stateTime_; }

    // Poses the figure now for the elapsed dt (LateUpdate calls it with the frame time).
    void Evaluate(float dt);

    void Reflect(Reflector& r) override;
    void Awake() override;
    void LateUpdate() override;

    void OnEnable() override;

private:
    Pose StatePose() const;
    void ApplyLayers(Pose& pose) const;
    void WritePose(const Pose& pose);
    void CaptureRest();
    Pose PoseFromBones() const;
    int ChooseState() const;

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;

    std::string stateName_;
    int state_ = -1;
    float stateTime_ = 0;
    float fade_ = 1;         // 0..1 of the cross-fade from fadeFrom_
    float fadeTime_ = 0.25f;
    Pose fadeFrom_;
    Pose output_;
    // After the figure was moved by something else (the ragdoll), fade from where its bones lie.
    bool fadeFromBones_ = false;
    bool restCaptured_ = false;
    std::array<Quat, kHumanBoneCount> restRotation_{};
    Vec3 restHips_;
};

} // namespace wc
