/*
 * Cuts and measures convex polygons as seen from above, carrying heights along. KeepLeftOf is the
 * basic cut: Subtract and Intersect run it along the edges of their second polygon, feeding each
 * result into the next cut, and an empty polygon means nothing is left. The inside tests take left
 * of an edge as inside, so they depend on counter-clockwise corners. WithinReach stands apart: it
 * works on intervals of t along a→b, which InDisk and Keep produce.
 */
#include "platform/ai/NavMeshShapes.h"

#include <algorithm>
#include <cmath>

namespace wc::nav {
namespace {

constexpr float kSameMetres = 1e-4f;   // corners closer than this are one
constexpr float kSliverArea = 1e-3f;   // pieces smaller than this (m²) are rounding, not ground

// Drops repeated corners a cut leaves behind; fewer than three corners is no polygon.
Polygon Tidy(Polygon p) {
    Polygon out;
    for (const Vec3& v : p)
        if (out.empty() || FlatDistance(out.back(), v) > kSameMetres) out.push_back(v);
    while (out.size() > 1 && FlatDistance(out.front(), out.back()) <= kSameMetres) out.pop_back();
    // Area is signed, so a clockwise outline comes out negative and is dropped here with the
    // slivers.
    if (out.size() < 3 || Area(out) < kSliverArea) out.clear();
    return out;
}

// Narrows [lo, hi] to where f0 + f1 t >= 0 (to lo > hi when nowhere).
void Keep(float f0, float f1, float& lo, float& hi) {
    if (std::fabs(f1) < 1e-9f) {
        if (f0 < 0) lo = INFINITY, hi = -INFINITY;
        return;
    }
    // The bound is where the expression crosses zero: for 2 - 4t, t = 0.5 and f1 is negative, so
    // hi comes down to 0.5.
    const float t = -f0 / f1;
    if (f1 > 0) lo = std::max(lo, t);
    else hi = std::min(hi, t);
}

// Where |a + t u - c| <= r.
void InDisk(Vec3 a, Vec3 u, Vec3 c, float r, float& lo, float& hi) {
    const float dx = a.x - c.x, dz = a.z - c.z;
    const float A = u.x * u.x + u.z * u.z, B = 2 * (u.x * dx + u.z * dz), C = dx * dx + dz * dz - r * r;
    // With a→b of no length every t is the same point: all of 0..1 is in reach, or the empty 1..0.
    if (A < 1e-12f) {
        lo = C <= 0 ? 0 : 1;
        hi = C <= 0 ? 1 : 0;
        return;
    }
    const float disc = B * B - 4 * A * C;
    if (disc < 0) {
        lo = 1;
        hi = 0;
        return;
    }
    const float s = std::sqrt(disc);
    // The roots may lie outside 0..1, which WithinReach clamps. For a = (0, 0), u = (10, 0), c =
    // (5, 0) and r = 2 they are 0.3 and 0.7.
    lo = (-B - s) / (2 * A);
    hi = (-B + s) / (2 * A);
}

} // namespace

float Area(const Polygon& p) {
    float twice = 0;
    // Sums a fan of triangles from the first corner; fewer than three corners give 0.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) twice += Turn(p[0], p[i], p[i + 1]);
    return twice / 2;
}

Vec3 Centre(const Polygon& p) {
    Vec3 sum;
    for (const Vec3& v : p) sum = sum + v;
    // The mean of the corners, not the centroid of the area: extra corners along one side pull it
    // that way.
    return p.empty() ? sum : sum * (1.0f / static_cast<float>(p.size()));
}

Polygon KeepLeftOf(const Polygon& p, Vec3 a, Vec3 b, float inset) {
    const float length = FlatDistance(a, b);
    if (length <= 0) return p;
    // Turn over the length is the distance in metres left of the line: for a→b = (0, 0)→(10, 0)
    // and v = (3, 2) it is 20 / 10 = 2, or 1.5 after an inset of 0.5.
    auto side = [&](Vec3 v) { return Turn(a, b, v) / length - inset; };
    bool allIn = true, allOut = true;  // most cuts miss a polygon altogether
    for (const Vec3& v : p) {
        const float sv = side(v);
        allIn = allIn && sv >= 0;
        allOut = allOut && sv < 0;
    }
    if (allIn) return p;
    if (allOut) return {};
    Polygon out;
    // A line across a convex polygon adds two corners and removes at least one.
    out.reserve(p.size() + 1);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 u = p[i], v = p[(i + 1) % p.size()];
        const float su = side(u), sv = side(v);
        if (su >= 0) out.push_back(u);
        // The two sides differ in sign, so the divisor is never zero and the fraction stays in
        // 0..1: sides 3 and -1 cut at 0.75.
        if ((su >= 0) != (sv >= 0)) out.push_back(Vec3::LerpUnclamped(u, v, su / (su - sv)));
    }
    return Tidy(std::move(out));
}

std::vector<Polygon> Subtract(const Polygon& p, const Polygon& hole) {
    std::vector<Polygon> pieces;
    Polygon rest = p;
    for (std::size_t i = 0; i < hole.size() && !rest.empty(); ++i) {
        const Vec3 a = hole[i], b = hole[(i + 1) % hole.size()];
        // Reversing the edge keeps what lies outside it; later pieces come only from `rest`, so
        // none overlap. A 2 x 2 hole amid a 10 x 10 square leaves 40 + 24 + 24 + 8 = 96, and the
        // last `rest` is the hole itself.
        Polygon outside = KeepLeftOf(rest, b, a);
        if (!outside.empty()) pieces.push_back(std::move(outside));
        rest = KeepLeftOf(rest, a, b);
    }
    return pieces;
}

Polygon Intersect(const Polygon& p, const Polygon& q) {
    Polygon out = p;
    for (std::size_t i = 0; i < q.size() && !out.empty(); ++i) out = KeepLeftOf(out, q[i], q[(i + 1) % q.size()]);
    return out;
}

Polygon Hull(std::vector<Vec3> points) {
    std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    if (points.size() < 3) return {};
    // Both chains together can take nearly twice the points, as the end points are shared.
    Polygon hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {  // lower chain
        while (k >= 2 && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // `lower` keeps the upper chain from popping the last point of the lower one.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
        while (k >= lower && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return Tidy(std::move(hull));
}

float HeightAt(const Polygon& p, float x, float z) {
    Vec3 n;  // Newell's normal: sound for any planar polygon, whatever its first corners
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 u = p[i], v = p[(i + 1) % p.size()];
        n = n + Vec3{(u.y - v.y) * (u.z + v.z), (u.z - v.z) * (u.x + v.x), (u.x - v.x) * (u.y + v.y)};
    }
    if (std::fabs(n.y) < 1e-9f) return p[0].y;
    // Solves n·(P - p[0]) = 0 for y; the sign of n cancels, so winding does not matter here.
    return p[0].y - (n.x * (x - p[0].x) + n.z * (z - p[0].z)) / n.y;
}

Vec3 ClosestPoint(const Polygon& p, Vec3 q) {
    bool inside = true;
    for (std::size_t i = 0; i < p.size() && inside; ++i) inside = Turn(p[i], p[(i + 1) % p.size()], q) >= 0;
    if (inside) return {q.x, HeightAt(p, q.x, q.z), q.z};
    Vec3 best = p[0];
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 a = p[i], b = p[(i + 1) % p.size()];
        const float dx = b.x - a.x, dz = b.z - a.z, l2 = dx * dx + dz * dz;
        // Projects q onto the edge and clamps to its ends; an edge of no length counts as its
        // first corner.
        const float t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.z - a.z) * dz) / l2, 0.0f, 1.0f) : 0;
        const Vec3 c = Vec3::LerpUnclamped(a, b, t);
        const float d = FlatDistance(c, q);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

void WithinReach(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float radius, float& lo, float& hi) {
    const Vec3 u = b - a;
    // The reach of a segment is a capsule: two disks and the band between them, one convex shape, so the
    // union of the three intervals is one interval.
    float l0, h0, l1, h1;
    InDisk(a, u, c, radius, l0, h0);
    InDisk(a, u, d, radius, l1, h1);
    lo = INFINITY;
    hi = -INFINITY;
    if (l0 <= h0) lo = std::min(lo, l0), hi = std::max(hi, h0);
    if (l1 <= h1) lo = std::min(lo, l1), hi = std::max(hi, h1);
    const float wx = d.x - c.x, wz = d.z - c.z, w = std::hypot(wx, wz);
    if (w > 0) {
        const float nx = -wz / w, nz = wx / w;
        const float ax = a.x - c.x, az = a.z - c.z;
        // The band starts unbounded and each Keep trims it; once one empties it, the later ones
        // cannot open it again.
        float bl = -INFINITY, bh = INFINITY;
        Keep(radius - (nx * ax + nz * az), -(nx * u.x + nz * u.z), bl, bh);  // n·(P - c) <= r
        Keep(radius + (nx * ax + nz * az), nx * u.x + nz * u.z, bl, bh);     // n·(P - c) >= -r
        Keep(wx * ax + wz * az, wx * u.x + wz * u.z, bl, bh);                // along the segment, past c
        Keep(w * w - (wx * ax + wz * az), -(wx * u.x + wz * u.z), bl, bh);   // and short of d
        if (bl <= bh) lo = std::min(lo, bl), hi = std::max(hi, bh);
    }
    // An interval wholly outside 0..1 ends up reversed, as 1.5..2 becomes 1.5..1, which callers
    // read as none.
    lo = std::max(lo, 0.0f);
    hi = std::min(hi, 1.0f);
}

} // namespace wc::nav
