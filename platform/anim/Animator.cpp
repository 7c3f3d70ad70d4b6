/*
 * Turns parameters into bone rotations: Evaluate picks a state, samples its pose, applies the
 * layers, cross-fades from an earlier pose, writes the bones and finally runs the RigBuilder.
 * Poses are held relative to a rest read from the bones themselves, so CaptureRest has to come
 * before PoseFromBones and WritePose. output_ keeps the last pose written, and the next state
 * change fades from it.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HumanoidSkeleton.h"
#include "platform/anim/RigBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"

namespace wc {

WC_REGISTER_COMPONENT(Animator)

namespace {
// A ragdoll lying on the ground takes this long to gather itself into the standing pose.
constexpr float kFadeFromBonesTime = 0.4f;
} // namespace

// The parameter maps compare with std::less<>, so a string_view is looked up without building a
// std::string; only the first set of a name creates one.
void Animator::SetBool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) bools_.emplace(std::string(name), value);
    else it->second = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end()) floats_.emplace(std::string(name), value);
    else it->second = value;
}
// A name that was never set reads as 0, which gives a layer's clips no weight.
float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) triggers_.emplace(std::string(name), true);
    else it->second = true;
}
// Unknown names are ignored, so Evaluate can pass the name of every condition here, bools
// included, without adding entries.
void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
}
bool Animator::GetTrigger(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
    const auto* skeleton = GetComponent<HumanoidSkeleton>();
    return skeleton ? skeleton->GetBoneTransform(bone) : nullptr;
}

void Animator::Reflect(Reflector& r) {
    r.Field("controller", controller);
    r.Field("speed", speed);
}

void Animator::Awake() { restCaptured_ = false; }

// On the first enable no rest is captured yet, so there is nothing to fade from. On a later one
// the next Evaluate reads the pose back from the bones.
void Animator::OnEnable() { fadeFromBones_ = restCaptured_; }

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

// Takes the bones' present local rotations as the rest, so it must run before the first WritePose
// changes them. Running it on a posed figure would bake that pose into everything written later.
void Animator::CaptureRest() {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = GetBoneTransform(static_cast<HumanBone>(i));
        restRotation_[i] = t ? t->localRotation() : Quat::identity();
        if (i == static_cast<int>(HumanBone::Hips) && t) restHips_ = t->localPosition();
    }
    restCaptured_ = true;
}

// The inverse of WritePose: that sets local = rest * pose, so pose = inverse(rest) * local. Bones
// without a transform stay at identity.
Pose Animator::PoseFromBones() const {
    Pose p;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = GetBoneTransform(static_cast<HumanBone>(i));
        if (t) p.rotation[i] = Quat::Inverse(restRotation_[i]) * t->localRotation();
    }
    if (Transform* hips = GetBoneTransform(HumanBone::Hips)) p.hipsOffset = hips->localPosition() - restHips_;
    return p;
}

// States are tried in list order, so a state with no conditions hides those below it. Needs at
// least one state, which Evaluate checks.
int Animator::ChooseState() const {
    const auto& states = controller->states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const bool holds = std::all_of(states[i].when.begin(), states[i].when.end(), [&](const AnimatorCondition& c) {
            // Bools and triggers share one namespace here, and an unset name counts as false, so a
            // condition asking for false holds for it.
            return (GetBool(c.parameter) || GetTrigger(c.parameter)) == c.value;
        });
        if (holds) return static_cast<int>(i);
    }
    // With no state matching, the last one in the list is the fallback.
    return static_cast<int>(states.size()) - 1;
}

Pose Animator::StatePose() const {
    const AnimatorState& s = controller->states[state_];
    float t = stateTime_;
    if (s.enterClip >= 0) {
        const PoseClip& enter = controller->clips[s.enterClip];
        if (t < enter.length) return enter.Sample(t);
        // The main clip starts at its own time 0 once the enter clip ends: with an enter clip of
        // 0.5 s, a state time of 0.7 samples the main clip at 0.2.
        t -= enter.length;
    }
    return controller->clips[s.clip].Sample(t);
}

// Layers work in list order on the same pose, each starting from the result of those before it.
// Their clips are sampled at the state time, so they restart when the state changes.
void Animator::ApplyLayers(Pose& pose) const {
    const std::string& stateName = controller->states[state_].name;
    for (const AnimatorLayer& layer : controller->layers) {
        // An empty state list means the layer applies in every state.
        if (!layer.states.empty() && std::find(layer.states.begin(), layer.states.end(), stateName) == layer.states.end())
            continue;
        const float value = GetFloat(layer.parameter);
        auto apply = [&](int clipIndex, float w) {
            if (clipIndex < 0 || w <= 0) return;
            const PoseClip& clip = controller->clips[clipIndex];
            const Pose layerPose = clip.Sample(stateTime_);
            for (int b = 0; b < kHumanBoneCount; ++b) {
                // Bones the clip never names are left alone; otherwise an override layer would
                // pull them to rest.
                if (!clip.touches[b]) continue;
                if (layer.mode == LayerMode::Additive)
                    pose.rotation[b] = pose.rotation[b] * Quat::Slerp(Quat::identity(), layerPose.rotation[b], w);
                else
                    pose.rotation[b] = Quat::Slerp(pose.rotation[b], layerPose.rotation[b], w);
            }
            if (clip.touchesHips) {
                if (layer.mode == LayerMode::Additive) pose.hipsOffset += layerPose.hipsOffset * w;
                else pose.hipsOffset = Vec3::Lerp(pose.hipsOffset, layerPose.hipsOffset, w);
            }
        };
        apply(layer.positive, clamp01(value));
        apply(layer.negative, clamp01(-value));
        // A value of 2.25 gives the second clip 0.75 and the third 0.25, and the others nothing.
        for (std::size_t k = 0; k < layer.indexed.size(); ++k)
            apply(layer.indexed[k], clamp01(1.0f - std::fabs(value - static_cast<float>(k + 1))));
    }
}

void Animator::WritePose(const Pose& pose) {
    // Every frame: the skeleton is looked up once for all its bones.
    const auto* skeleton = GetComponent<HumanoidSkeleton>();
    if (!skeleton) return;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = skeleton->GetBoneTransform(static_cast<HumanBone>(i));
        if (t) t->SetLocalRotation(restRotation_[i] * pose.rotation[i]);
    }
    if (Transform* hips = skeleton->GetBoneTransform(HumanBone::Hips)) hips->SetLocalPosition(restHips_ + pose.hipsOffset);
}

void Animator::Evaluate(float dt) {
    // Returning here leaves fadeFromBones_ set, so the fade still happens once a controller is
    // present.
    if (!controller || controller->states.empty()) return;
    if (!restCaptured_) CaptureRest();
    bool fromBones = false;
    if (fadeFromBones_) {
        // Must be read before WritePose overwrites the bones further down.
        fadeFrom_ = PoseFromBones();
        fade_ = 0;
        fadeTime_ = kFadeFromBonesTime;
        fadeFromBones_ = false;
        fromBones = true;
    }
    const int chosen = ChooseState();
    if (chosen != state_) {
        // A fade from the bones keeps its own start pose and duration even if the state changes in
        // the same call.
        if (!fromBones) {
            // The first state of a figure shows at once; later ones fade from the pose on screen.
            fadeFrom_ = output_;
            // A fade time of 0 sets fade_ to 1, which skips the blend below.
            fadeTime_ = state_ < 0 ? 0 : controller->states[chosen].fade;
            fade_ = fadeTime_ > 0 ? 0 : 1;
        }
        state_ = chosen;
        stateName_ = controller->states[chosen].name;
        stateTime_ = 0;
        for (const AnimatorCondition& c : controller->states[chosen].when) ResetTrigger(c.parameter);
    } else {
        // speed scales only the state's clock; the cross-fade below runs on plain dt.
        stateTime_ += dt * speed;
    }
    Pose pose = StatePose();
    ApplyLayers(pose);
    if (fade_ < 1) {
        fade_ = fadeTime_ > 0 ? std::min(1.0f, fade_ + dt / fadeTime_) : 1.0f;
        // Smoothstep: with a fade of 0.25 s and dt 0.05, fade_ becomes 0.2 and the eased weight
        // 0.04 * 2.6 = 0.104.
        const float eased = fade_ * fade_ * (3 - 2 * fade_);
        pose = Pose::Blend(fadeFrom_, pose, eased);
    }
    // Stored after blending, so a state change in mid-fade continues from the blended pose without
    // a jump, and before the rig runs, so its corrections stay out of later fades.
    output_ = pose;
    WritePose(pose);
    if (auto* builder = GetComponent<RigBuilder>(); builder && builder->isActiveAndEnabled()) builder->Evaluate();
}

} // namespace wc
