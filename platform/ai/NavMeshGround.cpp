// The drivable ground the navigation mesh is made of: the faces gentle enough to drive on (a quad's two
// halves made one polygon again), less what stands on them (steep faces gathered into footprints: a
// parked car, a house) and less what lies too close above them to drive under (a ramp, a low deck).
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "platform/ai/NavMesh.h"
#include "platform/ai/NavMeshData.h"

namespace wc::nav {
namespace {

constexpr float kLevel = 0.05f;  // heights this close are one level
constexpr float kWeld = 0.05f;   // the corners of one obstacle's faces, emitted apart, are one within this

struct Obstacle {
    Polygon footprint;
    float bottom = INFINITY, top = -INFINITY;
};

// Which steep faces make one thing standing on the ground: those sharing a corner.
class Groups {
public:
    explicit Groups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
    int Find(int i) {
        while (parent_[static_cast<std::size_t>(i)] != i) i = parent_[static_cast<std::size_t>(i)] = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(i)])];
        return i;
    }
    void Join(int a, int b) { parent_[static_cast<std::size_t>(Find(a))] = Find(b); }

private:
    std::vector<int> parent_;
};

std::int64_t WeldKey(Vec3 v, float offset) {
    auto q = [&](float c) { return static_cast<std::int64_t>(std::lround(c / kWeld + offset)) & 0x1FFFFF; };
    return (q(v.x) << 42) | (q(v.y) << 21) | q(v.z);
}

// The ground polygons and the footprints of what stands on it.
void SortFaces(const std::vector<Vec3>& v, const std::vector<int>& idx, float minUp, std::vector<Polygon>& ground,
          std::vector<Obstacle>& obstacles) {
    std::vector<std::array<int, 3>> steep;
    const std::size_t count = idx.size() / 3;
    auto corner = [&](std::size_t t, int k) { return idx[t * 3 + static_cast<std::size_t>(k)]; };
    auto up = [&](std::size_t t) {
        const Vec3 n = Vec3::Cross(v[corner(t, 1)] - v[corner(t, 0)], v[corner(t, 2)] - v[corner(t, 0)]);
        const float m = n.magnitude();
        return m > 1e-9f ? n * (1 / m) : Vec3::zero();
    };
    for (std::size_t t = 0; t < count; ++t) {
        const Vec3 n = up(t);
        if (n == Vec3::zero()) continue;
        const Vec3 a = v[corner(t, 0)], b = v[corner(t, 1)], c = v[corner(t, 2)];
        if (n.y < minUp) {
            steep.push_back({corner(t, 0), corner(t, 1), corner(t, 2)});
            continue;
        }
        // A quad comes as (a, b, c) and (a, c, d): one polygon again when both halves lie in one plane.
        if (t + 1 < count && corner(t + 1, 0) == corner(t, 0) && corner(t + 1, 1) == corner(t, 2) &&
            Vec3::Cross(n, up(t + 1)).magnitude() < 1e-4f && Vec3::Dot(n, up(t + 1)) > 0) {
            Polygon quad{a, v[corner(t + 1, 2)], c, b};  // front up is clockwise from above: turned round
            bool convex = true;
            for (std::size_t k = 0; k < 4 && convex; ++k) convex = Turn(quad[k], quad[(k + 1) % 4], quad[(k + 2) % 4]) > 0;
            if (convex) {
                ground.push_back(std::move(quad));
                ++t;
                continue;
            }
        }
        ground.push_back({a, c, b});
    }
    Groups groups(steep.size());
    for (float offset : {0.0f, 0.5f}) {
        std::unordered_map<std::int64_t, int> seen;
        for (std::size_t s = 0; s < steep.size(); ++s)
            for (int i : steep[s]) {
                auto [it, added] = seen.try_emplace(WeldKey(v[static_cast<std::size_t>(i)], offset), static_cast<int>(s));
                if (!added) groups.Join(static_cast<int>(s), it->second);
            }
    }
    std::unordered_map<int, std::size_t> byGroup;
    std::vector<std::vector<Vec3>> points;
    for (std::size_t s = 0; s < steep.size(); ++s) {
        auto [it, added] = byGroup.try_emplace(groups.Find(static_cast<int>(s)), obstacles.size());
        if (added) {
            obstacles.emplace_back();
            points.emplace_back();
        }
        for (int i : steep[s]) {
            const Vec3 p = v[static_cast<std::size_t>(i)];
            points[it->second].push_back(p);
            obstacles[it->second].bottom = std::min(obstacles[it->second].bottom, p.y);
            obstacles[it->second].top = std::max(obstacles[it->second].top, p.y);
        }
    }
    for (std::size_t o = 0; o < obstacles.size(); ++o) obstacles[o].footprint = Hull(std::move(points[o]));
    std::erase_if(obstacles, [](const Obstacle& o) { return o.footprint.empty(); });
}

// The ground less what stands on it and less what lies too close above it to drive under.
std::vector<Polygon> CutOut(const std::vector<Polygon>& ground, const std::vector<Obstacle>& obstacles, const NavMeshSettings& s) {
    std::vector<Bounds> bounds;
    Bounds all;
    for (const Polygon& g : ground) {
        bounds.push_back(Bounds::Of(g));
        for (const Vec3& p : g) all.Add(p);
    }
    Grid grid;
    grid.Build(all, kGridMetres, ground.size(), [&](std::size_t g) { return bounds[g]; });
    std::vector<std::vector<Polygon>> holes(ground.size());
    std::vector<std::size_t> stamp(ground.size(), SIZE_MAX);
    std::size_t visit = 0;
    auto near = [&](const Bounds& b, auto&& f) {
        ++visit;
        grid.Cover(b, [&](std::span<const int> cell) {
            for (int g : cell) {
                const auto gi = static_cast<std::size_t>(g);
                if (stamp[gi] == visit || !bounds[gi].Overlaps(b, -0.01f)) continue;
                stamp[gi] = visit;
                f(gi);
            }
        });
    };
    for (const Obstacle& o : obstacles) {
        const Bounds b = Bounds::Of(o.footprint);
        const Vec3 c = Centre(o.footprint);
        near(b, [&](std::size_t g) {
            // In the way of a car on this ground, and too tall to climb onto.
            const float h = HeightAt(ground[g], c.x, c.z);
            if (h < o.top - s.agentMaxClimb && h + s.agentHeight > o.bottom) holes[g].push_back(o.footprint);
        });
    }
    for (std::size_t a = 0; a < ground.size(); ++a)
        near(bounds[a], [&](std::size_t b) {
            if (b <= a) return;
            const Polygon overlap = Intersect(ground[a], ground[b]);
            if (overlap.empty()) return;
            float low = INFINITY, high = -INFINITY;  // how far b lies above a
            for (const Vec3& p : overlap) {
                const float gap = HeightAt(ground[b], p.x, p.z) - HeightAt(ground[a], p.x, p.z);
                low = std::min(low, gap), high = std::max(high, gap);
            }
            // One surface given twice gives way once; a lower one gives way under one too close above it.
            if (std::max(-low, high) <= kLevel) holes[b].push_back(overlap);
            else if (low >= -kLevel && low < s.agentHeight) holes[a].push_back(overlap);
            else if (high <= kLevel && -high < s.agentHeight) holes[b].push_back(overlap);
        });
    std::vector<Polygon> out;
    for (std::size_t g = 0; g < ground.size(); ++g) {
        std::vector<Polygon> pieces{ground[g]};
        for (const Polygon& hole : holes[g]) {
            const Bounds hb = Bounds::Of(hole);
            std::vector<Polygon> next;
            for (Polygon& piece : pieces) {
                if (!Bounds::Of(piece).Overlaps(hb)) {
                    next.push_back(std::move(piece));
                    continue;
                }
                for (Polygon& p : Subtract(piece, hole)) next.push_back(std::move(p));
            }
            pieces = std::move(next);
        }
        for (Polygon& p : pieces) out.push_back(std::move(p));
    }
    return out;
}

} // namespace

std::vector<Polygon> DrivableGround(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& s) {
    std::vector<Polygon> ground;
    std::vector<Obstacle> obstacles;
    SortFaces(vertices, indices, std::cos(s.agentMaxSlope * 3.14159265f / 180), ground, obstacles);
    return CutOut(ground, obstacles, s);
}

} // namespace wc::nav
