/*
 * Paints a round map around a moving centre. World x and z become screen points through one scale,
 * and a many-sided polygon stands in for the rim; shapes and route strips pass through Clip
 * against it before they are filled. Layers are painted back to front: background, shapes, route,
 * blips, destination, arrow and, last, the rim stroke. Without a centre only the background and
 * the rim appear.
 */
#include "platform/ai/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/ai/MinimapBlip.h"
#include "platform/ai/MinimapRoute.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiPainter.h"

namespace wc {

WC_REGISTER_COMPONENT(Minimap)

namespace {

// The polygon's corners lie on the circle, so its sides fall slightly inside: about 0.2 at a
// radius of 100.
constexpr int kRimSegments = 48;
constexpr float kTwoPi = 6.2831853f;

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Sums the cross products of neighbouring corners; the sign tells the winding. The unit square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and gives +1; listed backwards it gives -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += Cross2(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

} // namespace

void Minimap::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("center", center);
    r.Field("route", route);
    r.Field("radiusMetres", radiusMetres);
    r.Field("background", background);
    r.Field("routeColor", routeColor);
    r.Field("arrowColor", arrowColor);
    r.Field("destinationColor", destinationColor);
    r.Field("rimColor", rimColor);
}

// Cuts the polygon by one window edge after another, each cut working on what the last one left. A
// window with fewer than three corners yields nothing.
std::vector<Vec2> Minimap::Clip(const std::vector<Vec2>& polygon, const std::vector<Vec2>& window) {
    std::vector<Vec2> out = polygon;
    if (window.size() < 3) return {};
    // Flips the inside test for a clockwise window, so both windings work.
    const float side = SignedArea(window) >= 0 ? 1.0f : -1.0f;
    for (std::size_t e = 0; e < window.size() && !out.empty(); ++e) {
        const Vec2 a = window[e], b = window[(e + 1) % window.size()];
        auto inside = [&](Vec2 p) { return side * Cross2(b - a, p - a) >= 0; };
        std::vector<Vec2> in = std::move(out);
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec2 p = in[i], q = in[(i + 1) % in.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) {
                // The corners lie on different sides, so dp - dq cannot be zero. With dp = 2 and
                // dq = -6 the cut is 2 / 8, a quarter of the way from p to q.
                const float dp = Cross2(b - a, p - a), dq = Cross2(b - a, q - a);
                out.push_back(p + (q - p) * (dp / (dp - dq)));
            }
        }
    }
    return out;
}

void Minimap::Paint(UiPainter& painter, const ScreenRect& rect, float scale) {
    const Vec2 c = rect.center();
    const float radius = std::min(rect.width(), rect.height()) / 2;
    const Rgba tint = drawColor();
    auto Tinted = [&](Rgba col) { return Multiply(col, tint); };
    painter.FillCircle(c, radius, Tinted(background));
    if (!center) {
        painter.StrokeCircle(c, radius, Tinted(rimColor), 3 * scale);
        return;
    }
    const Vec3 here = center->position();
    // The floor of 1 keeps a zero radius in the data from dividing by zero. A screen radius of 75
    // for 150 metres gives 0.5, so a place 40 metres east lands 20 to the right.
    const float k = radius / std::max(1.0f, radiusMetres);
    auto ToScreen = [&](float x, float z) { return Vec2{c.x + (x - here.x) * k, c.y + (z - here.z) * k}; };
    std::vector<Vec2> window;
    window.reserve(kRimSegments);
    for (int i = 0; i < kRimSegments; ++i) {
        const float a = kTwoPi * i / kRimSegments;
        window.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
    }
    std::vector<Vec2> poly;
    for (const MinimapShape& s : shapes) {
        if (s.outline.empty()) continue;
        // Far shapes are skipped by a cheap test on their first corner and their size.
        float reach = 0;
        for (const Vec2& p : s.outline) reach = std::max(reach, std::hypot(p.x - s.outline[0].x, p.y - s.outline[0].y));
        // Adding the reach keeps a big shape whose first corner is far off but whose body may
        // enter the circle. At 150 metres, a first corner 260 away is skipped with a reach of 20
        // (limit 245) and kept with 50 (limit 275).
        if (std::hypot(s.outline[0].x - here.x, s.outline[0].y - here.z) > radiusMetres * 1.5f + reach) continue;
        poly.clear();
        for (const Vec2& p : s.outline) poly.push_back(ToScreen(p.x, p.y));
        const std::vector<Vec2> clipped = Clip(poly, window);
        if (clipped.size() >= 3) painter.FillConvex(clipped, Tinted(s.color));
    }
    if (route && route->isShowing()) {
        const auto& corners = route->corners();
        const float half = 2.5f * scale;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const Vec2 a = ToScreen(corners[i].x, corners[i].z), b = ToScreen(corners[i + 1].x, corners[i + 1].z);
            const Vec2 d = b - a;
            const float len = std::hypot(d.x, d.y);
            // Tiny pieces are dropped before their length is used as a divisor.
            if (len < 0.5f) continue;
            const Vec2 n{-d.y / len * half, d.x / len * half};
            const std::vector<Vec2> clipped = Clip({a + n, b + n, b - n, a - n}, window);
            if (clipped.size() >= 3) painter.FillConvex(clipped, Tinted(routeColor));
            // A disc fills the gap where two strips meet at a bend. It is not clipped, so it is
            // drawn only when it fits wholly inside the rim.
            if (std::hypot(b.x - c.x, b.y - c.y) < radius - half) painter.FillCircle(b, half, Tinted(routeColor));
        }
    }
    // A mark inside the rim, or on it when the place lies beyond.
    auto Mark = [&](Vec3 at, float r, Rgba col) {
        Vec2 p = ToScreen(at.x, at.z);
        const Vec2 d = p - c;
        const float dist = std::hypot(d.x, d.y), limit = radius - r;
        // With a radius of 100 and a mark of 7 the limit is 93, so a mark 186 away is pulled
        // halfway in, along the same direction.
        if (dist > limit && dist > 0) p = c + d * (limit / dist);
        painter.FillCircle(p, r + 1.5f * scale, Tinted(Rgba{1, 1, 1, 0.9f}));
        painter.FillCircle(p, r, Tinted(col));
    };
    // The list of blips spans all scenes, so those of other scenes are left out here.
    for (const MinimapBlip* b : MinimapBlip::shown())
        if (b->alive() && &b->gameObject().scene() == &gameObject().scene()) Mark(b->transform().position(), b->radius * scale, b->color);
    if (route && route->isShowing() && route->destination) Mark(route->destination->position(), 7 * scale, destinationColor);
    // The player's arrow, pointing where he faces.
    const Vec3 f = center->forward();
    const float fl = std::hypot(f.x, f.z);
    // Facing straight up or down leaves no flat direction to normalise, so the arrow then points
    // north.
    const Vec2 dir = fl > 1e-4f ? Vec2{f.x / fl, f.z / fl} : Vec2{0, 1};
    const Vec2 side{dir.y, -dir.x};
    const float s = 11 * scale;
    painter.FillConvex({c + dir * (s * 1.2f), c + side * (s * 0.75f) - dir * (s * 0.7f), c - dir * (s * 0.3f),
                        c - side * (s * 0.75f) - dir * (s * 0.7f)},
                       Tinted(arrowColor));
    painter.StrokeCircle(c, radius, Tinted(rimColor), 3 * scale);
}

} // namespace wc
