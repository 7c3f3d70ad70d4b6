/*
 * Treats the local position, rotation and scale as the truth and works out world values only when
 * they are read. The local setters store a value and mark the transform and its descendants dirty;
 * a world getter calls RefreshWorld, which refreshes the parents up the chain and caches the
 * result. World setters convert into the parent's space and then use the local setters. SetParent
 * re-hangs a subtree and can keep its world pose.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace wc {

void Transform::MarkWorldDirty() {
    if (worldDirty_) return;  // children of a dirty transform are dirty already
    worldDirty_ = true;
    for (Transform* child : children_) child->MarkWorldDirty();
}

// Asking the parent for its values refreshes it first, so a clean transform has clean ancestors.
// With the parent at (10,0,0), unrotated and scaled by 2, a local (1,0,0) becomes (12,0,0).
void Transform::RefreshWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        worldScale_ = Vec3::Scale(parent_->lossyScale(), localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

Vec3 Transform::position() const { RefreshWorld(); return worldPosition_; }
Quat Transform::rotation() const { RefreshWorld(); return worldRotation_; }
Vec3 Transform::lossyScale() const { RefreshWorld(); return worldScale_; }

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? (Quat::Inverse(parent_->rotation()) * q).normalized() : q.normalized());
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    // Clearing the flag makes MarkWorldDirty walk the children instead of returning early. The
    // other local setters do the same.
    worldDirty_ = false;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    worldDirty_ = false;
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    worldDirty_ = false;
    MarkWorldDirty();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    RefreshWorld();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, local);
}

// Undoes TransformPoint in reverse order: move, rotation, then scale. An axis scaled to 0 has no
// inverse and gives 0 instead of infinity.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    RefreshWorld();
    Vec3 rotated = Quat::Inverse(worldRotation_) * (world - worldPosition_);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(rotated.x, worldScale_.x), safeDiv(rotated.y, worldScale_.y), safeDiv(rotated.z, worldScale_.z)};
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat delta = Quat::Euler(eulerDegrees);
    // A delta on the left turns about the world axes, one on the right about the object's own
    // axes.
    if (worldSpace) SetRotation(delta * rotation());
    else SetLocalRotation(localRotation_ * delta);
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 dir = worldPoint - position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // a cycle would hang every world lookup
    // Activity and world pose are read while the old parent is still linked; after the relinking
    // below they would describe the new place.
    const bool wasActive = gameObject().activeInHierarchy();
    Vec3 p = position();
    Quat q = rotation();
    Vec3 s = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Scene::NoteStructureChanged();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(q);
        // The world scale is divided by the new parent's, axis by axis: a world scale of 2 under a
        // parent of 4 becomes a local 0.5.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale({safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)});
    } else {
        // The local values stay, but the world values of this transform and its descendants now
        // hang on another parent.
        worldDirty_ = false;
        MarkWorldDirty();
    }
    gameObject().OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Takes the first living child that matches each name and never backtracks: of two children called
// "A", only the first is searched for "A/B". An empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject().alive() && child->gameObject().name == part) { next = child; break; }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A root has no sibling list here and reports 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

} // namespace wc
