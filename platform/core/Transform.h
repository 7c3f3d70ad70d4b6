/*
 * Declares the node of the object hierarchy: a local pose, links to parent and children, and a
 * lazily filled cache of the world pose. Reads of world values go through the cache, and writes
 * end up in the local values. The links do not own the objects they point to.
 */
#pragma once
// Position, rotation and scale of a game object, local to its parent, with the world values cached.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class Transform final : public Component {
    WC_COMPONENT(Transform)
public:
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    // The same result as the two setters called one after the other.
    void SetPositionAndRotation(Vec3 p, Quat q);
    // Euler angles in degrees, each read back into 0..360.
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // The local scales multiplied up the chain axis by axis, leaving rotations out: (2,1,1) under
    // (3,1,1) gives (6,1,1).
    Vec3 lossyScale() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Directions are only rotated and keep their length; TransformVector also applies the scale,
    // and TransformPoint adds the position as well.
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(rotation()) * world; }
    Vec3 TransformVector(Vec3 local) const { return rotation() * Vec3::Scale(lossyScale(), local); }

    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 delta, bool worldSpace = false);
    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like re-hanging an object without moving it.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform& root();
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    // The live list: SetParent on a child changes it, so do not re-parent children while looping
    // over it.
    const std::vector<Transform*>& children() const { return children_; }

    // Copies nothing, so copying component fields leaves the pose and the hierarchy links alone.
    void CopyFrom(const Component&, const CloneMap&) override {}

private:
    friend class GameObject;
    friend class Scene;
    void MarkWorldDirty();
    void RefreshWorld() const;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    // Both directions of a link must agree: a transform is in its parent's children_ exactly once,
    // and SetParent updates the two together.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // While this is set, the descendants are dirty too; MarkWorldDirty relies on that to stop
    // early. The cache is mutable so that const getters can fill it.
    mutable bool worldDirty_ = true;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
};

} // namespace wc
