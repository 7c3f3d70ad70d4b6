// Building the navigation mesh from the drivable ground (NavMeshGround.cpp): the ways across where two
// polygons share a stretch of edge at heights a car can climb between, the walls (what of every edge no
// way across covers), the ways narrowed to keep a car's half-width from every wall, and the polygons
// less that half-width along their walls, where a route may start and end.
#include <algorithm>
#include <cstdint>
#include <tuple>

#include "platform/ai/NavMesh.h"
#include "platform/ai/NavMeshData.h"

namespace wc::nav {
namespace {

constexpr float kOnLine = 0.02f;    // edges this close seen from above are one edge seen from its two sides
constexpr float kShortest = 0.05f;  // a shared stretch shorter than this joins nothing

constexpr float kPi = 3.14159265f;
constexpr int kLineBuckets = 360;     // half a degree each
constexpr float kLineTurn = 0.25f;    // radians: where the half turn of directions is cut
constexpr float kLineStep = 0.1f;     // metres between the lines' distance buckets

// An edge's line, for finding the edges it may join.
struct Line {
    int direction = 0, distance = 0;  // buckets
    float offset = 0;                 // the line's signed distance from the origin
    float from = 0, to = 0;           // the edge's stretch along the line
    std::size_t edge = 0;
    bool reversed = false;            // the edge runs against the line's direction
    bool operator<(const Line& o) const { return std::tie(direction, distance, from) < std::tie(o.direction, o.distance, o.from); }
};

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
    Joints j;
    // Plain references rather than a structured binding: the lambdas below capture them.
    std::vector<std::size_t>& firstEdge = j.firstEdge;
    std::vector<int>& owner = j.owner;
    std::vector<std::vector<std::pair<float, float>>>& covered = j.covered;
    std::vector<Portal>& portals = j.portals;
    Bounds& all = j.all;
    firstEdge.assign(shapes.size() + 1, 0);
    for (std::size_t i = 0; i < shapes.size(); ++i) firstEdge[i + 1] = firstEdge[i] + shapes[i].size();
    owner.resize(firstEdge.back());
    covered.resize(firstEdge.back());
    // Only edges on one line, seen from its two sides, can join: edges are sorted by their line (its
    // direction from 0 to 180 degrees, counted from kLineTurn so the streets' own directions sit
    // mid-bucket, and its distance from the origin), then by where they start along it.
    std::vector<Line> lines;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t k = 0; k < shapes[i].size(); ++k) {
            owner[firstEdge[i] + k] = static_cast<int>(i);
            all.Add(shapes[i][k]);
            const Vec3 p0 = From(shapes[i], k), p1 = To(shapes[i], k);
            const float length = FlatDistance(p0, p1);
            if (length < kShortest) continue;  // too short to join anything
            float dx = (p1.x - p0.x) / length, dz = (p1.z - p0.z) / length;
            float angle = std::atan2(dz, dx) - kLineTurn;
            bool reversed = false;
            while (angle < 0) angle += kPi, reversed = !reversed;
            while (angle >= kPi) angle -= kPi, reversed = !reversed;
            const float turn = angle + kLineTurn;  // the line's direction, whichever way the edge runs
            dx = std::cos(turn), dz = std::sin(turn);
            const float a0 = dx * p0.x + dz * p0.z, a1 = dx * p1.x + dz * p1.z;
            Line line;
            line.direction = std::min(kLineBuckets - 1, static_cast<int>(angle / kPi * kLineBuckets));
            line.offset = dx * p0.z - dz * p0.x;
            line.distance = static_cast<int>(std::floor(line.offset / kLineStep));
            line.from = std::min(a0, a1);
            line.to = std::max(a0, a1);
            line.edge = firstEdge[i] + k;
            line.reversed = reversed;
            lines.push_back(line);
        }
    std::sort(lines.begin(), lines.end());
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
    // The lines' buckets, each a run of the sorted edges.
    struct Bucket {
        int direction, distance;
        std::size_t begin, end;
    };
    std::vector<Bucket> buckets;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (buckets.empty() || buckets.back().direction != lines[i].direction || buckets.back().distance != lines[i].distance)
            buckets.push_back({lines[i].direction, lines[i].distance, i, i + 1});
        else buckets.back().end = i + 1;
    auto find = [&](int direction, int distance) -> const Bucket* {
        auto it = std::lower_bound(buckets.begin(), buckets.end(), std::pair{direction, distance}, [](const Bucket& b, std::pair<int, int> k) {
            return std::pair{b.direction, b.distance} < k;
        });
        return it != buckets.end() && it->direction == direction && it->distance == distance ? &*it : nullptr;
    };
    // Each pair once: from the bucket that sorts first, to itself and the neighbouring buckets after it.
    for (const Bucket& bucket : buckets) {
        std::vector<std::pair<const Bucket*, bool>> near;  // and whether its lines run the other way
        near.push_back({find(bucket.direction, bucket.distance + 1), false});
        const bool wraps = bucket.direction + 1 == kLineBuckets;
        const int direction = wraps ? 0 : bucket.direction + 1;
        // Past the half turn a line is the same line run the other way: its distance changes sign.
        const int distance = wraps ? static_cast<int>(std::floor(-(bucket.distance + 0.5f))) : bucket.distance;
        for (int d = distance - 1; d <= distance + 1; ++d) near.push_back({find(direction, d), wraps});
        for (std::size_t i = bucket.begin; i < bucket.end; ++i) {
            const Line& e = lines[i];
            auto pairWith = [&](std::size_t from, std::size_t to, bool flipped) {
                for (std::size_t k = from; k < to; ++k) {
                    const Line& f = lines[k];
                    const float lo = flipped ? -f.to : f.from, hi = flipped ? -f.from : f.to;
                    if (!flipped && lo > e.to + kOnLine) break;  // sorted by where they start
                    // Neighbours see their shared edge run opposite ways.
                    if ((e.reversed != f.reversed) == flipped || hi < e.from - kOnLine || lo > e.to + kOnLine ||
                        owner[e.edge] == owner[f.edge])
                        continue;
                    join(e.edge, f.edge);
                }
            };
            pairWith(i + 1, bucket.end, false);
            for (const auto& [other, flipped] : near)
                if (other) pairWith(other->begin, other->end, flipped);
        }
    }
    for (auto& spans : covered) std::sort(spans.begin(), spans.end());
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
            const std::vector<std::pair<float, float>>& spans = j.covered[j.firstEdge[i] + k];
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
                    const bool across = std::any_of(piece.begin(), piece.end(), [&](Vec3 v) { return Turn(p, in, v) > 0; }) &&
                                        std::any_of(piece.begin(), piece.end(), [&](Vec3 v) { return Turn(p, in, v) < 0; });
                    if (!across) {
                        next.push_back(std::move(piece));
                        continue;
                    }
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
    std::vector<Polygon> shapes = DrivableGround(vertices, indices, s);
    if (shapes.empty()) {
        error = "nenhum triângulo transitável";
        return false;
    }

    Joints j = Connect(shapes, s);
    if (SplitAtWallEnds(shapes, j)) j = Connect(shapes, s);
    const std::vector<std::size_t>& firstEdge = j.firstEdge;
    const std::vector<int>& owner = j.owner;
    const std::vector<std::vector<std::pair<float, float>>>& covered = j.covered;
    const std::vector<Portal>& portals = j.portals;

    // Walls: what of every edge no way across covers.
    std::vector<std::pair<Vec3, Vec3>> walls;
    std::vector<Bounds> wallBounds;
    std::vector<bool> walled(owner.size(), false);
    for (std::size_t e = 0; e < owner.size(); ++e) {
        const Polygon& shape = shapes[static_cast<std::size_t>(owner[e])];
        const std::size_t k = e - firstEdge[static_cast<std::size_t>(owner[e])];
        const Vec3 a = From(shape, k), b = To(shape, k);
        const float length = FlatDistance(a, b);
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
    wallGrid.Build(j.all, kGridMetres, walls.size(), [&](std::size_t w) { return wallBounds[w].Grown(r); });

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
    out.near.Build(reach, kGridMetres, out.cells.size(), [&](std::size_t i) { return out.cells[i].innerBounds; });
    return true;
}

} // namespace wc::nav
