/*
 * Places an object at the weighted average of its sources. Apply sums the usable sources' offset
 * positions and rotations, normalises both sums, and then moves the object all or part of the way
 * according to the overall weight. It runs in LateUpdate and can also be called directly at any
 * time.
 */
#include "platform/anim/ParentConstraint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(ParentConstraint)

void ConstraintSource::Reflect(Reflector& r) {
    r.Field("sourceTransform", sourceTransform);
    r.Field("weight", weight);
    r.Field("translationOffset", translationOffset);
    r.Field("rotationOffset", rotationOffset);
}

// An index out of range reads as zero here, and the setters ignore it.
Vec3 ParentConstraint::GetTranslationOffset(int index) const {
    return index >= 0 && index < sourceCount() ? sources[index].translationOffset : Vec3::zero();
}
void ParentConstraint::SetTranslationOffset(int index, Vec3 offset) {
    if (index >= 0 && index < sourceCount()) sources[index].translationOffset = offset;
}
Vec3 ParentConstraint::GetRotationOffset(int index) const {
    return index >= 0 && index < sourceCount() ? sources[index].rotationOffset : Vec3::zero();
}
void ParentConstraint::SetRotationOffset(int index, Vec3 offset) {
    if (index >= 0 && index < sourceCount()) sources[index].rotationOffset = offset;
}

void ParentConstraint::Apply() {
    if (!constraintActive || weight <= 0) return;
    float total = 0;
    Vec3 position;
    Quat rotation{0, 0, 0, 0};
    Quat first{0, 0, 0, 0};
    bool haveFirst = false;
    for (const ConstraintSource& s : sources) {
        Transform* src = s.sourceTransform.get();
        // Sources without a transform or a positive weight are left out of the total too, so the
        // others share the full influence.
        if (!src || s.weight <= 0) continue;
        const Quat srcRotation = src->rotation();
        // The offset turns with the source but is not scaled by it.
        position += (src->position() + srcRotation * s.translationOffset) * s.weight;
        Quat q = srcRotation * Quat::Euler(s.rotationOffset);
        if (!haveFirst) {
            first = q;
            haveFirst = true;
        } else if (Quat::Dot(first, q) < 0) {
            // q and -q are the same rotation, but adding them would cancel out. Flipping to the
            // side of the first source makes the sum a real average.
            q = {-q.x, -q.y, -q.z, -q.w};
        }
        rotation = {rotation.x + q.x * s.weight, rotation.y + q.y * s.weight, rotation.z + q.z * s.weight,
                    rotation.w + q.w * s.weight};
        total += s.weight;
    }
    // With no usable source the object stays where it is.
    if (total <= 0) return;
    // Sources at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3. The rotation needs
    // no division because normalising removes the scale.
    position = position / total;
    rotation = rotation.normalized();
    Transform& self = transform();
    if (weight >= 1) {
        self.SetPositionAndRotation(position, rotation);
    } else {
        // Starts from the object's present pose, so with a partial weight, repeated calls move it
        // closer each time unless something resets it in between.
        self.SetPositionAndRotation(Vec3::Lerp(self.position(), position, weight),
                                    Quat::Slerp(self.rotation(), rotation, weight));
    }
}

void ParentConstraint::LateUpdate() { Apply(); }

void ParentConstraint::Reflect(Reflector& r) {
    r.Field("sources", sources);
    r.Field("weight", weight);
    r.Field("constraintActive", constraintActive);
}

} // namespace wc
