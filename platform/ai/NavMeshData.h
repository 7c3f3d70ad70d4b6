#pragma once
// What a built navigation mesh holds: the ground cars may drive on as convex polygons, the ways across
// from one to the next (already narrowed to keep a car's half-width from every wall), and a grid to find
// the polygons near a point.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/ai/NavMeshShapes.h"

namespace wc {
struct NavMeshSettings;
}

namespace wc::nav {

constexpr float kGridMetres = 16;  // the lookup grids' square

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
    bool empty() const { return minX > maxX; }
    Bounds Grown(float margin) const { return {minX - margin, minZ - margin, maxX + margin, maxZ + margin}; }
    bool Overlaps(const Bounds& o, float margin = 0) const {
        return minX < o.maxX + margin && o.minX < maxX + margin && minZ < o.maxZ + margin && o.minZ < maxZ + margin;
    }
    // How far (x, z) is from the box seen from above; 0 inside.
    float DistanceTo(Vec3 p) const {
        return std::hypot(std::max({minX - p.x, 0.0f, p.x - maxX}), std::max({minZ - p.z, 0.0f, p.z - maxZ}));
    }
};

// Items by the squares their bounds cover, seen from above, each square's items side by side in one list.
class Grid {
public:
    // Items 0..count-1, each in the squares `bounds(i)` covers (none when its bounds are empty).
    template <class F> void Build(const Bounds& area, float cell, std::size_t count, F&& bounds) {
        cell_ = cell;
        x0_ = area.minX;
        z0_ = area.minZ;
        cols_ = std::max(1, static_cast<int>(std::ceil((area.maxX - area.minX) / cell)));
        rows_ = std::max(1, static_cast<int>(std::ceil((area.maxZ - area.minZ) / cell)));
        start_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_) + 1, 0);
        for (std::size_t i = 0; i < count; ++i) Squares(bounds(i), [&](std::size_t n) { ++start_[n + 1]; });
        for (std::size_t n = 1; n < start_.size(); ++n) start_[n] += start_[n - 1];
        items_.resize(start_.back());
        std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < count; ++i) Squares(bounds(i), [&](std::size_t n) { items_[next[n]++] = static_cast<int>(i); });
    }
    // Calls f with the items of each square `b` covers.
    template <class F> void Cover(const Bounds& b, F&& f) const {
        Squares(b, [&](std::size_t n) { f(Square(n)); });
    }
    std::size_t squares() const { return start_.empty() ? 0 : start_.size() - 1; }
    std::span<const int> Square(std::size_t n) const { return {items_.data() + start_[n], start_[n + 1] - start_[n]}; }
    int Col(float x) const { return std::clamp(static_cast<int>(std::floor((x - x0_) / cell_)), 0, cols_ - 1); }
    int Row(float z) const { return std::clamp(static_cast<int>(std::floor((z - z0_) / cell_)), 0, rows_ - 1); }
    int cols() const { return cols_; }

private:
    template <class F> void Squares(const Bounds& b, F&& f) const {
        if (b.empty() || start_.empty()) return;
        const int c0 = Col(b.minX), c1 = Col(b.maxX), r0 = Row(b.minZ), r1 = Row(b.maxZ);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) f(static_cast<std::size_t>(r * cols_ + c));
    }

    float cell_ = 1, x0_ = 0, z0_ = 0;
    int cols_ = 1, rows_ = 1;
    std::vector<std::size_t> start_;
    std::vector<int> items_;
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

// The ground cars may drive on, from triangles wound with their front up, as convex polygons.
std::vector<Polygon> DrivableGround(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& settings);
// Builds the mesh from triangles wound with their front up; false, with `error` saying why, when none is left.
bool BuildMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& settings,
               MeshData& out, std::string& error);

} // namespace wc::nav
