#pragma once
// What a built navigation mesh holds: the ground cars may drive on as convex polygons, the ways across
// from one to the next (already narrowed to keep a car's half-width from every wall), and a grid to find
// the polygons near a point.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ai/NavMeshShapes.h"

namespace wc {
struct NavMeshSettings;
}

namespace wc::nav {

// Items by the squares their bounds cover, seen from above.
class Grid {
public:
    void Reset(float minX, float minZ, float maxX, float maxZ, float cell) {
        cell_ = cell;
        x0_ = minX;
        z0_ = minZ;
        cols_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell)));
        rows_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell)));
        cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), {});
    }
    void Add(int item, float minX, float minZ, float maxX, float maxZ) {
        Cover(minX, minZ, maxX, maxZ, [&](std::vector<int>& c) { c.push_back(item); });
    }
    template <class F> void Cover(float minX, float minZ, float maxX, float maxZ, F&& f) {
        const int c0 = Col(minX), c1 = Col(maxX), r0 = Row(minZ), r1 = Row(maxZ);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) f(cells_[static_cast<std::size_t>(r * cols_ + c)]);
    }
    template <class F> void Cover(float minX, float minZ, float maxX, float maxZ, F&& f) const {
        const int c0 = Col(minX), c1 = Col(maxX), r0 = Row(minZ), r1 = Row(maxZ);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) f(cells_[static_cast<std::size_t>(r * cols_ + c)]);
    }
    int Col(float x) const { return std::clamp(static_cast<int>(std::floor((x - x0_) / cell_)), 0, cols_ - 1); }
    int Row(float z) const { return std::clamp(static_cast<int>(std::floor((z - z0_) / cell_)), 0, rows_ - 1); }
    float cell() const { return cell_; }
    int cols() const { return cols_; }
    std::vector<std::vector<int>>& cells() { return cells_; }

private:
    float cell_ = 1, x0_ = 0, z0_ = 0;
    int cols_ = 1, rows_ = 1;
    std::vector<std::vector<int>> cells_;
};

struct Bounds {
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    void Add(Vec3 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    static Bounds Of(const Polygon& p) {
        Bounds b;
        for (const Vec3& v : p) b.Add(v);
        return b;
    }
    bool Overlaps(const Bounds& o, float margin = 0) const {
        return minX < o.maxX + margin && o.minX < maxX + margin && minZ < o.maxZ + margin && o.minZ < maxZ + margin;
    }
    // How far (x, z) is from the box seen from above; 0 inside.
    float DistanceTo(Vec3 p) const {
        return std::hypot(std::max({minX - p.x, 0.0f, p.x - maxX}), std::max({minZ - p.z, 0.0f, p.z - maxZ}));
    }
};

// The way across from one polygon into `to`: its ends seen facing the crossing.
struct Link {
    int to = -1;
    Vec3 left, right;
};

struct Cell {
    Polygon shape;
    Polygon inner;      // the shape less a car's half-width along its walls: where a car's middle may be
    Bounds innerBounds;
    Vec3 centre;
    int firstLink = 0, linkCount = 0;
};

struct MeshData {
    std::vector<Cell> cells;
    std::vector<Link> links;
    Grid near;  // cells by their inner shapes' bounds
};

// Builds the mesh from triangles wound with their front up; false, with `error` saying why, when none is left.
bool BuildMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& settings,
               MeshData& out, std::string& error);

} // namespace wc::nav
