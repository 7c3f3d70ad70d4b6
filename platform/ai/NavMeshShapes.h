#pragma once
// Flat shapes the navigation mesh is cut from, seen from above: convex polygons of points in metres whose
// heights lie on the polygon's own plane, wound counter-clockwise in (x, z) (Turn > 0 along every edge).
#include <vector>

#include "platform/math/Vec3.h"

namespace wc::nav {

using Polygon = std::vector<Vec3>;

// Twice the signed area of abc seen from above; positive when c lies left of a→b (counter-clockwise in x, z).
inline float Turn(Vec3 a, Vec3 b, Vec3 c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); }
inline float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

float Area(const Polygon& p);
Vec3 Centre(const Polygon& p);

// The part of `p` on the left of the line a→b moved `inset` metres further left; heights follow the plane.
Polygon KeepLeftOf(const Polygon& p, Vec3 a, Vec3 b, float inset = 0);
// `p` less the convex `hole`: the pieces outside each of the hole's edges in turn, none of them overlapping.
std::vector<Polygon> Subtract(const Polygon& p, const Polygon& hole);
// The part of `p` inside the convex `q`.
Polygon Intersect(const Polygon& p, const Polygon& q);
// The convex hull of the points seen from above, counter-clockwise; heights are kept as they are.
Polygon Hull(std::vector<Vec3> points);

// The height of the plane through `p` (not vertical) at (x, z).
float HeightAt(const Polygon& p, float x, float z);
// The point of `p` nearest to `q` seen from above, at the polygon's height there.
Vec3 ClosestPoint(const Polygon& p, Vec3 q);

// Where along a→b (0..1) the points lie within `radius` of the segment c→d seen from above: [lo, hi], or
// lo > hi when none does.
void WithinReach(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float radius, float& lo, float& hi);

} // namespace wc::nav
