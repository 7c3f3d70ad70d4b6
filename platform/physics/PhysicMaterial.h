#pragma once
// Surface properties shared by colliders. Fields are read at every contact, so writing one mid-game (the
// bike writes its wheels' friction every riding step) takes effect from the next physics step.
#include <string>

namespace wc {

// When two surfaces meet, each value is combined by the mode with the higher rank:
// Maximum over Multiply over Minimum over Average.
enum class PhysicMaterialCombine : int { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    std::string name;
    // Bullet has one friction coefficient per contact: a contact whose surfaces slide past each other
    // faster than PhysicsWorld::kStickSpeed uses dynamicFriction, a slower (sticking or rolling) one uses
    // staticFriction. A rolling wheel therefore grips with its static friction and skids with its dynamic.
    float staticFriction = 0.6f;
    float dynamicFriction = 0.6f;
    // 0 = no bounce, 1 = the contact speed is kept.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

} // namespace wc
