/*
 * Grows a box from nothing by taking in points or other boxes; the empty flag, not the corner
 * values, tells whether it holds anything.
 */
#pragma once
// An axis-aligned box in world space: collider bounds, culling, fitting shadows around what is drawn.
#include <algorithm>

#include "platform/math/Vec3.h"

namespace wc {

struct Bounds {
    Vec3 min;
    Vec3 max;
    bool empty = true;

    // Extents are half sizes; a negative one would put min above max, and Contains would reject
    // every point.
    static Bounds FromCenterExtents(Vec3 center, Vec3 extents) { return Bounds{center - extents, center + extents, false}; }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool Contains(Vec3 p) const {
        // Points on the faces count as inside.
        return !empty && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    void Encapsulate(Vec3 p) {
        if (empty) {
            min = max = p;
            empty = false;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void Encapsulate(const Bounds& b) {
        // Otherwise the corners of an empty box would be merged as real points.
        if (b.empty) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
};

} // namespace wc
