/*
 * Lays out the scene's canvases, then walks the graphics in the event system's drawing order, the
 * same order hit tests use.
 */
#include "platform/ui/CanvasRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiPainter.h"

namespace wc {

void CanvasRenderer::Paint(Scene& scene, UiPainter& painter) {
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) c->Layout();
    for (Graphic* g : scene.System<EventSystem>().DrawOrder()) {
        UIRect* rect = g->rect();
        if (!rect) continue;
        const ScreenRect r = rect->laidOutScreenRect();
        const float scale = rect->scaleFactor();
        float z = g->transform().rotation().eulerAngles().z;
        // Angles past a half turn become negative, so 359.995 turns into -0.005 and counts as
        // unturned.
        if (z > 180) z -= 360;
        if (std::fabs(z) < 0.01f) {
            g->Paint(painter, r, scale);
            continue;
        }
        // The pivot is a fraction of the rectangle: 0.5 of 100..300 lies at 200.
        const Vec2 pivot{r.min.x + r.width() * rect->pivot.x, r.min.y + r.height() * rect->pivot.y};
        painter.BeginRotation();
        g->Paint(painter, r, scale);
        painter.EndRotation(pivot, z);
    }
}

} // namespace wc
