/*
 * Looks up and assigns the transforms that play a figure's bones, with names resolved to a
 * HumanBone first.
 */
#include "platform/anim/HumanoidSkeleton.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(HumanoidSkeleton)

Transform* HumanoidSkeleton::GetBoneTransform(HumanBone bone) const {
    const auto i = static_cast<std::size_t>(bone);
    // The list is public and may be shorter than the enum, so the index is checked.
    return i < bones.size() ? bones[i].get() : nullptr;
}

Transform* HumanoidSkeleton::GetBoneTransform(std::string_view humanName) const {
    const auto bone = HumanBoneFromName(humanName);
    return bone ? GetBoneTransform(*bone) : nullptr;
}

void HumanoidSkeleton::SetBone(HumanBone bone, Transform* t) {
    // Grows a short list to full size, keeping the slots already set.
    if (bones.size() < static_cast<std::size_t>(kHumanBoneCount)) bones.resize(kHumanBoneCount);
    bones[static_cast<std::size_t>(bone)] = t;
}

void HumanoidSkeleton::Reflect(Reflector& r) { r.Field("bones", bones); }

} // namespace wc
