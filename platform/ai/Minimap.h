#pragma once
// The round minimap of the overlay: the map seen from above around `center` (north up), the shapes the
// scene gave it (blocks, parks), the route of a MinimapRoute, the blips shown (police, destinations)
// and the player's arrow in the middle. Marks beyond the edge sit on the rim, pointing the way.
#include <vector>

#include "platform/core/Transform.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/ui/Graphic.h"

namespace wc {

class MinimapRoute;

struct MinimapShape {
    std::vector<Vec2> outline;  // convex, world x and z
    Rgba color;
};

class Minimap final : public Graphic {
    WC_COMPONENT(Minimap)
public:
    Ref<Transform> center;
    Ref<MinimapRoute> route;
    float radiusMetres = 150;     // world distance from the middle to the rim
    Rgba background{0.84f, 0.84f, 0.8f, 1};  // what no shape covers: the streets
    Rgba routeColor{0.16f, 0.71f, 0.96f, 1};
    Rgba arrowColor{1, 0.8f, 0.16f, 1};
    Rgba destinationColor{0.9f, 0.22f, 0.21f, 1};
    Rgba rimColor{1, 1, 1, 0.8f};
    std::vector<MinimapShape> shapes;

    void Reflect(Reflector& r) override;
    void Paint(UiPainter& painter, const ScreenRect& rect, float scale) override;

    // The part of a convex polygon inside another convex polygon (both in either winding).
    static std::vector<Vec2> Clip(const std::vector<Vec2>& polygon, const std::vector<Vec2>& window);
};

} // namespace wc
