// Building the navigation mesh from the drivable triangles, in four passes: the ground (faces gentle
// enough to drive, a quad's two halves made one polygon again), what stands on it (steep faces gathered
// into footprints, and ground too little below other ground to drive under) cut out of it, the ways
// across where two polygons share a stretch of edge at heights a car can climb between, and those ways
// narrowed to keep a car's half-width from every edge that leads nowhere.
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "platform/ai/NavMesh.h"
#include "platform/ai/NavMeshData.h"

namespace wc::nav {
namespace {

constexpr float kCellMetres = 16;   // the lookup grids' square
constexpr float kOnLine = 0.02f;    // edges this close seen from above are one edge seen from its two sides
constexpr float kShortest = 0.05f;  // a shared stretch shorter than this joins nothing
constexpr float kLevel = 0.05f;     // heights this close are one level
constexpr float kWeld = 0.05f;      // the corners of one obstacle's faces, emitted apart, are one within this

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
void Sort(const std::vector<Vec3>& v, const std::vector<int>& idx, float minUp, std::vector<Polygon>& ground,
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
    grid.Build(all, kCellMetres, ground.size(), [&](std::size_t g) { return bounds[g]; });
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

struct Portal {
    int a, b;
    Vec3 p, q;  // along a's edge
};

// Edge `k` of polygon `p`: from corner k to the next.
Vec3 From(const Polygon& p, std::size_t k) { return p[k]; }
Vec3 To(const Polygon& p, std::size_t k) { return p[(k + 1) % p.size()]; }

// Where along a→b (0..1) the point nearest to `p` lies, seen from above.
float Along(Vec3 a, Vec3 b, Vec3 p) {
    const float dx = b.x - a.x, dz = b.z - a.z, l2 = dx * dx + dz * dz;
    return l2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / l2 : 0;
}

// Narrows [lo, hi] of a→b to where f0 + (f1 - f0) u >= 0, u running 0..1 over [lo, hi].
void KeepWhere(float f0, float f1, float& lo, float& hi) {
    if (f0 < 0 && f1 < 0) {
        hi = lo - 1;
        return;
    }
    if (f0 >= 0 && f1 >= 0) return;
    const float cut = lo + (hi - lo) * (f0 / (f0 - f1));
    if (f0 < 0) lo = cut;
    else hi = cut;
}

// Which polygons join which, and along what of each edge.
struct Joints {
    std::vector<std::size_t> firstEdge;  // polygon i's edges are firstEdge[i]..firstEdge[i + 1]
    std::vector<int> owner;              // the polygon of each edge
    std::vector<std::vector<std::pair<float, float>>> covered;  // what of each edge (0..1) a way across covers
    std::vector<Portal> portals;
    Bounds all;
};

Joints Connect(const std::vector<Polygon>& shapes, const NavMeshSettings& s) {
    // Edges by the squares they cross; each pair is looked at in the square where their bounds' overlap begins.
    Joints j;
    auto& [firstEdge, owner, covered, portals, all] = j;
    firstEdge.assign(shapes.size() + 1, 0);
    for (std::size_t i = 0; i < shapes.size(); ++i) firstEdge[i + 1] = firstEdge[i] + shapes[i].size();
    owner.resize(firstEdge.back());
    std::vector<Bounds> edgeBounds(firstEdge.back());
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t k = 0; k < shapes[i].size(); ++k) {
            owner[firstEdge[i] + k] = static_cast<int>(i);
            Bounds& b = edgeBounds[firstEdge[i] + k];
            b.Add(From(shapes[i], k));
            b.Add(To(shapes[i], k));
            all.Add(shapes[i][k]);
        }
    Grid edges;
    edges.Build(all, kCellMetres, edgeBounds.size(), [&](std::size_t e) { return edgeBounds[e].Grown(kOnLine); });
    std::vector<int> firstCol(edgeBounds.size()), firstRow(edgeBounds.size());
    for (std::size_t e = 0; e < edgeBounds.size(); ++e) {
        firstCol[e] = edges.Col(edgeBounds[e].minX - kOnLine);
        firstRow[e] = edges.Row(edgeBounds[e].minZ - kOnLine);
    }
    covered.resize(edgeBounds.size());
    auto join = [&](std::size_t ea, std::size_t eb) {
        const int a = owner[ea], b = owner[eb];
        const Polygon &pa = shapes[static_cast<std::size_t>(a)], &pb = shapes[static_cast<std::size_t>(b)];
        const Vec3 p0 = From(pa, ea - firstEdge[static_cast<std::size_t>(a)]), p1 = To(pa, ea - firstEdge[static_cast<std::size_t>(a)]);
        const Vec3 q0 = From(pb, eb - firstEdge[static_cast<std::size_t>(b)]), q1 = To(pb, eb - firstEdge[static_cast<std::size_t>(b)]);
        const float length = FlatDistance(p0, p1);
        if (length < kShortest || (p1.x - p0.x) * (q1.x - q0.x) + (p1.z - p0.z) * (q1.z - q0.z) >= 0) return;
        if (std::fabs(Turn(p0, p1, q0)) > kOnLine * length || std::fabs(Turn(p0, p1, q1)) > kOnLine * length) return;
        const float t0 = Along(p0, p1, q0), t1 = Along(p0, p1, q1);
        float lo = std::max(0.0f, std::min(t0, t1)), hi = std::min(1.0f, std::max(t0, t1));
        if ((hi - lo) * length < kShortest) return;
        // Only where a car climbs from one to the other.
        auto step = [&](float t) {
            const Vec3 at = Vec3::LerpUnclamped(p0, p1, t);
            return Vec3::LerpUnclamped(q0, q1, Along(q0, q1, at)).y - at.y;
        };
        const float d0 = step(lo), d1 = step(hi);
        KeepWhere(s.agentMaxClimb - d0, s.agentMaxClimb - d1, lo, hi);
        KeepWhere(s.agentMaxClimb + d0, s.agentMaxClimb + d1, lo, hi);
        if ((hi - lo) * length < kShortest) return;
        const Vec3 p = Vec3::LerpUnclamped(p0, p1, lo), q = Vec3::LerpUnclamped(p0, p1, hi);
        portals.push_back({a, b, p, q});
        covered[ea].push_back({lo, hi});
        const float u0 = Along(q0, q1, p), u1 = Along(q0, q1, q);
        covered[eb].push_back({std::min(u0, u1), std::max(u0, u1)});
    };
    // A pair of edges in several squares is looked at in one: the square where their bounds' overlap begins.
    for (std::size_t n = 0; n < edges.squares(); ++n) {
        const int col = static_cast<int>(n) % edges.cols(), row = static_cast<int>(n) / edges.cols();
        const std::span<const int> square = edges.Square(n);
        for (std::size_t i = 0; i < square.size(); ++i)
            for (std::size_t j = i + 1; j < square.size(); ++j) {
                const auto ea = static_cast<std::size_t>(square[i]), eb = static_cast<std::size_t>(square[j]);
                if (std::max(firstCol[ea], firstCol[eb]) != col || std::max(firstRow[ea], firstRow[eb]) != row) continue;
                if (owner[ea] == owner[eb] || !edgeBounds[ea].Overlaps(edgeBounds[eb], 2 * kOnLine)) continue;
                join(ea, eb);
            }
    }
    return j;
}

// Where a wall ends part way along an edge and a way across begins, a route pulled tight to the way's
// narrowed end would graze the wall: the polygon is cut across there, so the route keeps off the wall's
// end on its way to the next way across, as it does round any corner.
bool SplitAtWallEnds(std::vector<Polygon>& shapes, const Joints& j) {
    bool split = false;
    std::vector<Polygon> out;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        std::vector<Polygon> pieces{shapes[i]};
        for (std::size_t k = 0; k < shapes[i].size(); ++k) {
            const Vec3 a = From(shapes[i], k), b = To(shapes[i], k);
            const float length = FlatDistance(a, b);
            std::vector<std::pair<float, float>> spans = j.covered[j.firstEdge[i] + k];
            std::sort(spans.begin(), spans.end());
            std::vector<float> ends;
            float reach = 0;  // the covered stretch so far ends here
            for (const auto& [lo, hi] : spans) {
                if ((lo - reach) * length >= kShortest) {  // a wall from reach to lo
                    if (reach > 0) ends.push_back(reach);
                    ends.push_back(lo);
                }
                reach = std::max(reach, hi);
            }
            if ((1 - reach) * length >= kShortest && reach > 0) ends.push_back(reach);
            for (float t : ends) {
                if (t * length < kShortest || (1 - t) * length < kShortest) continue;
                const Vec3 p = Vec3::LerpUnclamped(a, b, t);
                const Vec3 in = p + Vec3{-(b.z - a.z), 0, b.x - a.x};  // left of a→b: into the polygon
                std::vector<Polygon> next;
                for (Polygon& piece : pieces) {
                    Polygon left = KeepLeftOf(piece, p, in), right = KeepLeftOf(piece, in, p);
                    if (left.empty() || right.empty() || Area(left) < 0.5f || Area(right) < 0.5f) {
                        next.push_back(std::move(piece));
                        continue;
                    }
                    next.push_back(std::move(left));
                    next.push_back(std::move(right));
                    split = true;
                }
                pieces = std::move(next);
            }
        }
        for (Polygon& p : pieces) out.push_back(std::move(p));
    }
    if (split) shapes = std::move(out);
    return split;
}

} // namespace

bool BuildMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& s, MeshData& out,
               std::string& error) {
    out = MeshData{};
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            error = "índice de vértice fora da malha";
            return false;
        }
    std::vector<Polygon> ground;
    std::vector<Obstacle> obstacles;
    Sort(vertices, indices, std::cos(s.agentMaxSlope * 3.14159265f / 180), ground, obstacles);
    std::vector<Polygon> shapes = CutOut(ground, obstacles, s);
    if (shapes.empty()) {
        error = "nenhum triângulo transitável";
        return false;
    }

    Joints j = Connect(shapes, s);
    if (SplitAtWallEnds(shapes, j)) j = Connect(shapes, s);
    auto& [firstEdge, owner, covered, portals, all] = j;

    // Walls: what of every edge no way across covers.
    std::vector<std::pair<Vec3, Vec3>> walls;
    std::vector<Bounds> wallBounds;
    std::vector<bool> walled(owner.size(), false);
    for (std::size_t e = 0; e < owner.size(); ++e) {
        const Polygon& shape = shapes[static_cast<std::size_t>(owner[e])];
        const std::size_t k = e - firstEdge[static_cast<std::size_t>(owner[e])];
        const Vec3 a = From(shape, k), b = To(shape, k);
        const float length = FlatDistance(a, b);
        std::sort(covered[e].begin(), covered[e].end());
        float t = 0;
        auto wall = [&](float from, float to) {
            if ((to - from) * length <= 1e-3f) return;
            walls.push_back({Vec3::LerpUnclamped(a, b, from), Vec3::LerpUnclamped(a, b, to)});
            wallBounds.emplace_back();
            wallBounds.back().Add(walls.back().first);
            wallBounds.back().Add(walls.back().second);
            if ((to - from) * length >= kShortest) walled[e] = true;
        };
        for (const auto& [lo, hi] : covered[e]) {
            wall(t, lo);
            t = std::max(t, hi);
        }
        wall(t, 1);
    }
    const float r = s.agentRadius;
    Grid wallGrid;
    wallGrid.Build(all, kCellMetres, walls.size(), [&](std::size_t w) { return wallBounds[w].Grown(r); });

    // Each way across keeps only its longest stretch a car's half-width from every wall.
    out.cells.resize(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        out.cells[i].shape = shapes[i];
        out.cells[i].centre = Centre(shapes[i]);
    }
    std::vector<std::vector<Link>> links(shapes.size());
    std::vector<std::size_t> stamp(walls.size(), SIZE_MAX);
    std::vector<std::pair<float, float>> blocked;
    for (std::size_t n = 0; n < portals.size(); ++n) {
        const Portal& portal = portals[n];
        Bounds b;
        b.Add(portal.p);
        b.Add(portal.q);
        blocked.clear();
        wallGrid.Cover(b, [&](std::span<const int> cell) {
            for (int w : cell) {
                if (stamp[static_cast<std::size_t>(w)] == n || !wallBounds[static_cast<std::size_t>(w)].Overlaps(b, r)) continue;
                stamp[static_cast<std::size_t>(w)] = n;
                float lo, hi;
                WithinReach(portal.p, portal.q, walls[static_cast<std::size_t>(w)].first, walls[static_cast<std::size_t>(w)].second, r, lo, hi);
                if (lo < hi) blocked.push_back({lo, hi});
            }
        });
        std::sort(blocked.begin(), blocked.end());
        float bestFrom = 0, bestTo = -1, t = 0;
        auto open = [&](float from, float to) {
            if (to - from > bestTo - bestFrom) bestFrom = from, bestTo = to;
        };
        for (const auto& [lo, hi] : blocked) {
            open(t, lo);
            t = std::max(t, hi);
        }
        open(t, 1);
        if (bestTo < bestFrom || (bestTo - bestFrom) * FlatDistance(portal.p, portal.q) < 0.01f) continue;
        const Vec3 p = Vec3::LerpUnclamped(portal.p, portal.q, bestFrom), q = Vec3::LerpUnclamped(portal.p, portal.q, bestTo);
        // Facing the crossing from a, the left end is the one left of the line from a's middle.
        const Vec3 middle = (p + q) * 0.5f;
        const bool pLeft = Turn(out.cells[static_cast<std::size_t>(portal.a)].centre, middle, p) > 0;
        const Vec3 left = pLeft ? p : q, right = pLeft ? q : p;
        links[static_cast<std::size_t>(portal.a)].push_back({portal.b, left, right});
        links[static_cast<std::size_t>(portal.b)].push_back({portal.a, right, left});
    }
    Bounds reach;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Cell& c = out.cells[i];
        c.firstLink = static_cast<int>(out.links.size());
        c.linkCount = static_cast<int>(links[i].size());
        out.links.insert(out.links.end(), links[i].begin(), links[i].end());
        c.inner = c.shape;
        for (std::size_t k = 0; k < c.shape.size() && !c.inner.empty(); ++k)
            if (walled[firstEdge[i] + k]) c.inner = KeepLeftOf(c.inner, From(c.shape, k), To(c.shape, k), r);
        c.innerBounds = Bounds::Of(c.inner);
        for (const Vec3& p : c.inner) reach.Add(p);
    }
    if (reach.minX > reach.maxX) {
        out = MeshData{};
        error = "nenhum chão largo que chegue para um carro";
        return false;
    }
    out.near.Build(reach, kCellMetres, out.cells.size(), [&](std::size_t i) { return out.cells[i].innerBounds; });
    return true;
}

} // namespace wc::nav
