/*
 * Stacks the rectangles of a transform's active children downwards by rewriting their anchors,
 * pivots and positions on each Apply, whatever those held before. Heights are read from each
 * child's sizeDelta, while the width is written only under childControlWidth. preferredHeight adds
 * up the same children without moving them, so both loops must keep skipping the same ones.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UIRect.h"

namespace wc {

void VerticalLayoutGroup::Reflect(Reflector& r) {
    r.Field("paddingLeft", paddingLeft);
    r.Field("paddingRight", paddingRight);
    r.Field("paddingTop", paddingTop);
    r.Field("paddingBottom", paddingBottom);
    r.Field("spacing", spacing);
    r.Field("childAlignment", childAlignment);
    r.Field("childControlWidth", childControlWidth);
}

void VerticalLayoutGroup::Apply() {
    UIRect* own = GetComponent<UIRect>();
    if (!own) return;
    const ScreenRect ownRect = own->canvasRect();
    const float inner = ownRect.width() - paddingLeft - paddingRight;
    // The remainder drops the row, which relies on TextAnchor listing left, centre, right within
    // each row.
    const int column = static_cast<int>(childAlignment) % 3;
    float y = -paddingTop;
    for (Transform* child : transform().children()) {
        GameObject& g = child->gameObject();
        if (!g.activeSelf()) continue;
        UIRect* r = g.GetComponent<UIRect>();
        if (!r) continue;
        // With the anchor at the parent's top-left corner and a centred pivot, anchoredPosition is
        // the child's centre: paddingTop 10 and height 40 give y = -30.
        r->anchorMin = r->anchorMax = Vec2{0, 1};
        r->pivot = Vec2{0.5f, 0.5f};
        if (childControlWidth) r->sizeDelta.x = inner;
        const float w = r->sizeDelta.x, h = r->sizeDelta.y;
        float x = paddingLeft + w / 2;
        if (column == 1) x = paddingLeft + inner / 2;
        if (column == 2) x = paddingLeft + inner - w / 2;
        r->anchoredPosition = Vec2{x, y - h / 2};
        // The list owns the position: a stale transform position must not be read back as a move.
        r->LayOut(ownRect);
        y -= h + spacing;
    }
}

float VerticalLayoutGroup::preferredHeight() {
    float h = paddingTop + paddingBottom;
    int n = 0;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (UIRect* r = child->gameObject().GetComponent<UIRect>()) {
            h += r->sizeDelta.y;
            ++n;
        }
    }
    // Three children have two gaps, a lone child none.
    return h + (n > 1 ? spacing * (n - 1) : 0);
}

WC_REGISTER_COMPONENT(VerticalLayoutGroup)

} // namespace wc
