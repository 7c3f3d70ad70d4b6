#pragma once
// The rider's capsule: moved only by Move, which sweeps it through the world and slides it along what it
// meets, steps up ledges up to stepOffset, keeps to the ground going down slopes and steps, and refuses to
// climb slopes steeper than slopeLimit. The capsule stays upright whatever the object's rotation, keeps
// skinWidth away from surfaces, and never collides with colliders in its own object's hierarchy (the
// rider's ragdoll bones). Bodies bump into it as into a kinematic body, and triggers see it.
#include "platform/physics/Collider.h"

namespace wc {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class CharacterController final : public Collider {
    WC_COMPONENT(CharacterController)
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset; }
    // Degrees from horizontal.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }

    // Moves by a world displacement with collide-and-slide; does nothing while disabled or inactive.
    CollisionFlags Move(Vec3 motion);
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last move over the frame (or physics step) time.
    Vec3 velocity() const { return velocity_; }

    ColliderShape shape() const override;
    void Reflect(Reflector& r) override;

protected:
    bool joinsRigidBody() const override { return false; }

private:
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_;
};

} // namespace wc
