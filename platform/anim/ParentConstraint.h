#pragma once
// Holds an object at a weighted blend of its sources' poses, each with a translation offset (in the
// source's frame) and a rotation offset (degrees). The bike's throttle grip hangs from the handlebar
// this way, and the rider rolls the grip by changing the first source's offsets.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace wc {

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1;
    Vec3 translationOffset;
    Vec3 rotationOffset;  // degrees about x, y, z

    void Reflect(Reflector& r);
};

class ParentConstraint : public Behaviour {
    WC_COMPONENT(ParentConstraint)
public:
    std::vector<ConstraintSource> sources;
    float weight = 1;
    bool constraintActive = true;

    int sourceCount() const { return static_cast<int>(sources.size()); }
    Vec3 GetTranslationOffset(int index) const;
    void SetTranslationOffset(int index, Vec3 offset);
    Vec3 GetRotationOffset(int index) const;
    void SetRotationOffset(int index, Vec3 offset);

    // Moves the object onto its sources now; the IK solve calls it on its target so that the hand
    // follows the grip of this very frame.
    void Apply();

    void Reflect(Reflector& r) override;
    void LateUpdate() override;
};

} // namespace wc
