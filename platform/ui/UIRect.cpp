/*
 * Computes a widget's rectangle from its anchors, pivot, offset and size inside its parent's
 * rectangle, and keeps the transform's position matching. canvasRect works upward, laying out the
 * ancestors first, while LayOut and LayOutFromParent serve a pass that has already placed the
 * parent. These paths meet in Place, which returns the stored rectangle if no input changed.
 * Resolve must run before Place or canvasBounds, since both rely on the canvas and parent pointers
 * it caches.
 */
#include "platform/ui/UIRect.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace wc {

namespace {
// memcmp also treats a NaN as equal to the same NaN, unlike ==. It suits only types without
// padding bytes.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
} // namespace

void UIRect::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

void UIRect::SetAnchor(Vec2 p) {
    anchorMin = anchorMax = pivot = p;
}

void UIRect::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = Vec2::zero();
    // The size is relative to the anchors, so a negative delta shrinks it: inset 10 in a parent
    // 200 wide gives 200 - 20 = 180, centred with 10 left on each side.
    sizeDelta = {-2 * inset, -2 * inset};
}

Canvas* UIRect::canvas() const {
    Resolve();
    return canvas_;
}

float UIRect::scaleFactor() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

void UIRect::Resolve() const {
    // The cached pointers hold for one structure version, which must change whenever the hierarchy
    // does. resolvedAt_ starts at the largest value so that the first call does the lookup.
    if (resolvedAt_ == Scene::structureVersion()) return;
    resolvedAt_ = Scene::structureVersion();
    ownCanvas_ = GetComponent<Canvas>();
    canvas_ = GetComponentInParent<Canvas>(true);
    parentRect_ = nullptr;
    parentIsCanvas_ = false;
    if (Transform* p = transform().parent()) {
        parentRect_ = p->gameObject().GetComponent<UIRect>();
        parentIsCanvas_ = p->gameObject().GetComponent<Canvas>() != nullptr;
    }
}

ScreenRect UIRect::canvasBounds() const { return ScreenRect{Vec2::zero(), canvas_ ? canvas_->size() : Vec2::zero()}; }

ScreenRect UIRect::canvasRect() {
    Resolve();
    // An object with its own canvas fills that canvas, whatever its anchors say, and ends the
    // climb through the parents.
    if (ownCanvas_) return placed_ = canvasBounds();
    return LayOut(parentRect_ ? parentRect_->canvasRect() : canvasBounds());
}

// Reads the parent's placed_ as it stands instead of recomputing it, so calling this before the
// parent's layout would use its old rectangle.
void UIRect::LayOutFromParent() {
    Resolve();
    if (ownCanvas_) placed_ = canvasBounds();
    else Place(parentRect_ ? parentRect_->placed_ : canvasBounds());
}

UIRect::LayoutInputs UIRect::Inputs(const ScreenRect& parent) const {
    const Transform& t = transform();
    // A parent that is a canvas, or has no UIRect, counts as having its pivot in the middle.
    // LaidOutFrom and SyncWithTransform apply the same rule and have to stay in agreement with
    // this.
    return LayoutInputs{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta,
                        parentRect_ && !parentIsCanvas_ ? parentRect_->pivot : Vec2{0.5f, 0.5f},
                        parent, t.localPosition(), t.localScale()};
}

ScreenRect UIRect::LayOut(const ScreenRect& parent) {
    Resolve();
    return Place(parent);
}

bool UIRect::LaidOutFrom(const ScreenRect& parent) const {
    const LayoutInputs& last = laidOutFrom_;
    const Transform& t = transform();
    return SameBits(anchoredPosition, last.anchoredPosition) && SameBits(t.localPosition(), last.localPosition) &&
           SameBits(parent, last.parent) && SameBits(sizeDelta, last.sizeDelta) && SameBits(anchorMin, last.anchorMin) &&
           SameBits(anchorMax, last.anchorMax) && SameBits(pivot, last.pivot) &&
           SameBits(t.localScale(), last.localScale) &&
           SameBits(parentRect_ && !parentIsCanvas_ ? parentRect_->pivot : Vec2{0.5f, 0.5f}, last.parentPivot);
}

ScreenRect UIRect::Place(const ScreenRect& parent) {
    // Before the first layout laidOutFrom_ holds no real inputs, so hasWritten_ keeps it from
    // being compared.
    if (hasWritten_ && LaidOutFrom(parent)) return placed_;
    SyncWithTransform(parent);
    const Vec2 ps = parent.size();
    const Vec2 aMin{parent.min.x + ps.x * anchorMin.x, parent.min.y + ps.y * anchorMin.y};
    const Vec2 aMax{parent.min.x + ps.x * anchorMax.x, parent.min.y + ps.y * anchorMax.y};
    const Vec3 scale = transform().localScale();
    // Scale applies to the size but not to the pivot's place, so a widget grows around its pivot.
    // In a parent 200 wide, with anchors and pivot at 0.5, offset 10 and size 100, the pivot is at
    // 110 and the rectangle spans 60 to 160; at scale 2 it spans 10 to 210.
    const Vec2 size{(aMax.x - aMin.x + sizeDelta.x) * scale.x, (aMax.y - aMin.y + sizeDelta.y) * scale.y};
    const Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                       aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    const Vec2 min{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y};
    placed_ = ScreenRect{min, min + size};
    // Recorded after SyncWithTransform, which may change both the anchored position and the
    // transform. Inputs taken earlier would not match next time and the layout would be repeated.
    laidOutFrom_ = Inputs(parent);
    return placed_;
}

void UIRect::SyncWithTransform(const ScreenRect& parent) {
    // The transform's local position is the pivot relative to the parent's pivot; the anchored position
    // is the pivot relative to the anchors. They differ by where the anchors sit in the parent.
    const Vec2 parentPivot = parentRect_ && !parentIsCanvas_ ? parentRect_->pivot : Vec2{0.5f, 0.5f};
    const Vec2 ps = parent.size();
    const Vec2 anchorRef{ps.x * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x - parentPivot.x),
                         ps.y * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y - parentPivot.y)};
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    // A local position other than the one last written means someone moved the transform, and that
    // move wins over the field. On the first layout the field wins. With the anchors and pivot at
    // the right edge of a parent 200 wide whose pivot is 0.5, anchorRef.x is 100: an offset of -20
    // writes 80, and moving the transform to 50 turns the offset into -50.
    if (hasWritten_ && !(local == writtenLocalPosition_))
        anchoredPosition = Vec2{local.x - anchorRef.x, local.y - anchorRef.y};
    // The layout has no depth, so z is passed through untouched.
    const Vec3 wanted{anchorRef.x + anchoredPosition.x, anchorRef.y + anchoredPosition.y, local.z};
    if (!(wanted == local)) t.SetLocalPosition(wanted);
    writtenLocalPosition_ = wanted;
    hasWritten_ = true;
}

ScreenRect UIRect::screenRect() {
    const ScreenRect c = canvasRect();
    const float s = scaleFactor();
    return ScreenRect{c.min * s, c.max * s};
}

// Scales the stored rectangle without laying out again, so changes made since the last layout do
// not show here.
ScreenRect UIRect::laidOutScreenRect() const {
    const float s = scaleFactor();
    return ScreenRect{placed_.min * s, placed_.max * s};
}

bool UIRect::Contains(Vec2 screenPoint) { return screenRect().Contains(screenPoint); }

WC_REGISTER_COMPONENT(UIRect)

} // namespace wc
