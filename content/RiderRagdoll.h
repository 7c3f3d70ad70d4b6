#pragma once
// The rider's ragdoll: a rigid body and collider on each main bone, joined to the bone above by a
// joint whose limits keep a human shape. Built kinematic; the rider turns it loose when he falls.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace wc {

class HumanoidSkeleton;
using Json = nlohmann::json;

// `ragdoll` lists "bodies": { "<Bone>": { "mass", "collider": { "shape": "box" | "capsule" | "sphere", ... },
// "joint": { "axis", "secondaryAxis", "lowX", "highX", "y", "z" } } }. The joint joins the body to the
// nearest bone above that has a body of its own. Errors name `file` and the bone.
void BuildRagdoll(HumanoidSkeleton& skeleton, const Json& ragdoll, const std::string& file);

} // namespace wc
