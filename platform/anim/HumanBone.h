#pragma once
// The bones of a humanoid figure, by the names data files and scripts use ("Hips", "LeftUpperArm").
#include <array>
#include <optional>
#include <string_view>

namespace wc {

enum class HumanBone : int {
    Hips, Spine, Chest, Neck, Head,
    LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
    RightShoulder, RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
};
inline constexpr int kHumanBoneCount = 19;

std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
// The bone a bone hangs from (Hips has none).
std::optional<HumanBone> HumanBoneParent(HumanBone bone);

} // namespace wc
