/*
 * Maps bones to names and parents through two tables indexed by the enum value, so both must keep
 * the exact order of HumanBone.
 */
#include "platform/anim/HumanBone.h"

namespace wc {
namespace {

// Names are matched exactly, including case.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips", "Spine", "Chest", "Neck", "Head",
    "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

// -1: the root of the figure.
constexpr std::array<int, kHumanBoneCount> kParents = {
    -1, 0, 1, 2, 3,
    2, 5, 6, 7,
    2, 9, 10, 11,
    0, 13, 14,
    0, 16, 17,
};

} // namespace

std::string_view HumanBoneName(HumanBone bone) { return kNames[static_cast<int>(bone)]; }

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[i] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

// LeftHand is 8 and its entry is 7, LeftLowerArm; both shoulders lead to 2, Chest. A parent's
// value is lower than its child's, so walking the enum in order meets parents first.
std::optional<HumanBone> HumanBoneParent(HumanBone bone) {
    const int p = kParents[static_cast<int>(bone)];
    if (p < 0) return std::nullopt;
    return static_cast<HumanBone>(p);
}

} // namespace wc
