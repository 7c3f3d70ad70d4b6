#pragma once
// What the city tests ask of the city: whether a point lies on a street (on the navigation mesh and
// outside every block), inside the rim, and the layout the city was built from.
#include <cmath>

#include "content/CityLayout.h"
#include "platform/ai/NavMesh.h"
#include "platform/core/Scene.h"

namespace wc::test {

inline const CityLayout& City() {
    static const CityLayout layout = LoadCityLayout();
    return layout;
}

// Inside the lot of a block (the pavement ring excluded): where buildings stand.
inline bool InsideABlock(Vec3 p, float pavement = 0) {
    const CityLayout& c = City();
    for (int i = 0; i < c.cellsX(); ++i)
        for (int j = 0; j < c.cellsZ(); ++j) {
            float x0, z0, x1, z1;
            c.CellRect(i, j, x0, z0, x1, z1);
            if (p.x > x0 + pavement && p.x < x1 - pavement && p.z > z0 + pavement && p.z < z1 - pavement) return true;
        }
    return false;
}

inline bool InsideTheRim(Vec3 p) {
    const CityLayout& c = City();
    return p.x > c.minX() && p.x < c.maxX() && p.z > c.minZ() && p.z < c.maxZ();
}

// On the drivable streets: the navigation mesh is within `tolerance` metres across.
inline bool OnStreet(const Scene& scene, Vec3 p, float tolerance = 1.5f) {
    const NavMesh* mesh = scene.FindSystem<NavMesh>();
    Vec3 nearest;
    if (!mesh || !mesh->NearestPoint(p, nearest, tolerance)) return false;
    return std::hypot(nearest.x - p.x, nearest.z - p.z) <= tolerance;
}

} // namespace wc::test
