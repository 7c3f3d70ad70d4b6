#pragma once
// The humanoid bones of a figure: each slot points at the transform that plays that bone, so poses,
// IK and the ragdoll name bones the same way whatever the model's own object names are.
#include <string_view>
#include <vector>

#include "platform/anim/HumanBone.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace wc {

class HumanoidSkeleton final : public Component {
    WC_COMPONENT(HumanoidSkeleton)
public:
    // One slot per HumanBone, in its order.
    std::vector<Ref<Transform>> bones = std::vector<Ref<Transform>>(kHumanBoneCount);

    Transform* GetBoneTransform(HumanBone bone) const;
    // By humanoid name ("LeftHand"); nullptr for a name that is no bone or a slot left empty.
    Transform* GetBoneTransform(std::string_view humanName) const;
    void SetBone(HumanBone bone, Transform* t);

    void Reflect(Reflector& r) override;
};

} // namespace wc
