#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/window/Screen.h"

namespace wc {

float CanvasScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending in log space keeps the scale fair: doubling the width and halving the height at 0.5
    // leaves it at 1.
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

void Canvas::Reflect(Reflector& r) {
    r.Field("scaleMode", scaleMode);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
    r.Field("sortingOrder", sortingOrder);
}

void Canvas::Update() { gameObject().scene().System<EventSystem>().Process(); }

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1;
    return CanvasScaleFor(Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                          referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return Vec2{Screen::width() / s, Screen::height() / s};
}

void Canvas::Start() { Layout(); }

void Canvas::Gather() {
    if (gatheredAt_ == Scene::structureVersion()) return;
    gatheredAt_ = Scene::structureVersion();
    rects_ = gameObject().GetComponentsInChildren<UIRect>(true);
    groups_ = gameObject().GetComponentsInChildren<VerticalLayoutGroup>(true);
}

void Canvas::Layout() {
    Gather();
    // Parents first, so a list inside a list sees its own final size.
    for (VerticalLayoutGroup* group : groups_)
        if (group->isActiveAndEnabled()) group->Apply();
    // Every rectangle brings its transform in step, hidden ones too, so code that reads a panel's local
    // position before it was ever drawn reads where the panel is. Parents come before their children,
    // so each is placed in its parent's fresh rectangle.
    for (UIRect* r : rects_) r->LayOutFromParent();
}

WC_REGISTER_COMPONENT(Canvas)

} // namespace wc
