// The browser's navigation mesh: the drivable triangles themselves, joined across their shared edges.
// (The desktop voxelises them with Recast; its sources are not among the libraries the browser build can
// fetch.) A route is an A* walk over the triangles, pulled tight through the edges it crosses, so the
// corners sit where the road turns, as the desktop's do.
#include "platform/ai/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <utility>

#include "platform/core/Log.h"

namespace wc {
namespace {

// Vertices closer than this are one corner of the mesh (the builders emit each block's own copies).
constexpr float kWeld = 0.05f;

// Twice the signed area of abc seen from above (x, z); positive when c is right of a→b.
float Area2(Vec3 a, Vec3 b, Vec3 c) { return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z); }

float Distance(Vec3 a, Vec3 b) { return (b - a).magnitude(); }

Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

} // namespace

struct NavMesh::Impl {
    std::vector<Vec3> corners;                 // welded vertices
    std::vector<std::array<int, 3>> triangles; // indexes into corners
    std::vector<std::array<int, 3>> next;      // the triangle across each edge (i, i+1), or -1
    std::vector<Vec3> centres;

    // The triangle nearest to `p` within `snap` metres, and the point on it; -1 when none is.
    int Nearest(Vec3 p, float snap, Vec3& onMesh) const {
        int best = -1;
        float bestDistance = snap;
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const auto& t = triangles[i];
            const Vec3 q = ClosestOnTriangle(p, corners[t[0]], corners[t[1]], corners[t[2]]);
            const float d = Distance(p, q);
            if (d <= bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
                onMesh = q;
            }
        }
        return best;
    }

    // The triangles from `from` to `to` (both included), shortest by the distance between their centres.
    std::vector<int> Walk(int from, int to) const {
        std::vector<float> cost(triangles.size(), INFINITY);
        std::vector<int> came(triangles.size(), -1);
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        cost[from] = 0;
        open.push({Distance(centres[from], centres[to]), from});
        while (!open.empty()) {
            const int t = open.top().second;
            open.pop();
            if (t == to) break;
            for (int n : next[t]) {
                if (n < 0) continue;
                const float c = cost[t] + Distance(centres[t], centres[n]);
                if (c >= cost[n]) continue;
                cost[n] = c;
                came[n] = t;
                open.push({c + Distance(centres[n], centres[to]), n});
            }
        }
        std::vector<int> walk;
        if (from != to && came[to] < 0) return walk;
        for (int t = to; t != -1; t = t == from ? -1 : came[t]) walk.push_back(t);
        std::reverse(walk.begin(), walk.end());
        return walk;
    }

    // The edge two neighbouring triangles share, as (left, right) for one crossing from `a` into `b`.
    std::pair<Vec3, Vec3> Portal(int a, int b) const {
        const auto& t = triangles[a];
        for (int e = 0; e < 3; ++e) {
            if (next[a][e] != b) continue;
            Vec3 p = corners[t[e]], q = corners[t[(e + 1) % 3]];
            if (Area2(centres[a], centres[b], p) > 0) std::swap(p, q);
            return {p, q};
        }
        return {centres[b], centres[b]};
    }
};

NavMesh::NavMesh(Scene&) : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::ready() const { return !impl_->triangles.empty(); }
int NavMesh::polygonCount() const { return static_cast<int>(impl_->triangles.size()); }

bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& settings) {
    Impl& d = *impl_;
    d = Impl{};
    std::map<std::array<long, 3>, int> welded;
    std::vector<int> remap(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        const std::array<long, 3> key{std::lround(v.x / kWeld), std::lround(v.y / kWeld), std::lround(v.z / kWeld)};
        auto [it, added] = welded.try_emplace(key, static_cast<int>(d.corners.size()));
        if (added) d.corners.push_back(v);
        remap[i] = it->second;
    }
    const float minUp = std::cos(settings.agentMaxSlope * 3.14159265f / 180);
    std::map<std::pair<int, int>, std::pair<int, int>> edges;  // (low, high) corner → (triangle, edge)
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::array<int, 3> t{remap[indices[i]], remap[indices[i + 1]], remap[indices[i + 2]]};
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        const Vec3 n = Vec3::Cross(d.corners[t[1]] - d.corners[t[0]], d.corners[t[2]] - d.corners[t[0]]);
        if (n.magnitude() <= 0 || n.y / n.magnitude() < minUp) continue;
        const int id = static_cast<int>(d.triangles.size());
        d.triangles.push_back(t);
        d.next.push_back({-1, -1, -1});
        d.centres.push_back((d.corners[t[0]] + d.corners[t[1]] + d.corners[t[2]]) * (1.0f / 3));
        for (int e = 0; e < 3; ++e) {
            const std::pair<int, int> key = std::minmax(t[e], t[(e + 1) % 3]);
            auto [it, first] = edges.try_emplace(key, id, e);
            if (first) continue;
            d.next[id][e] = it->second.first;
            d.next[it->second.first][it->second.second] = id;
        }
    }
    if (d.triangles.empty()) {
        Log::Error("NavMesh: falha ao construir: nenhum triângulo transitável");
        return false;
    }
    return true;
}

bool NavMesh::NearestPoint(Vec3 p, Vec3& out, float snap) const {
    return ready() && impl_->Nearest(p, snap, out) >= 0;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snap) const {
    corners.clear();
    if (!ready()) return false;
    const Impl& d = *impl_;
    Vec3 start, end;
    const int a = d.Nearest(from, snap, start), b = d.Nearest(to, snap, end);
    if (a < 0 || b < 0) return false;
    const std::vector<int> walk = d.Walk(a, b);
    if (walk.empty()) return false;
    // Pulled tight: the corners are the edge ends the straight line from the last corner cannot pass.
    std::vector<std::pair<Vec3, Vec3>> portals{{start, start}};
    for (std::size_t i = 0; i + 1 < walk.size(); ++i) portals.push_back(d.Portal(walk[i], walk[i + 1]));
    portals.push_back({end, end});
    corners.push_back(start);
    Vec3 apex = start, left = start, right = start;
    std::size_t leftAt = 0, rightAt = 0;
    for (std::size_t i = 1; i < portals.size(); ++i) {
        const auto [l, r] = portals[i];
        if (Area2(apex, right, r) <= 0) {
            if (apex == right || Area2(apex, left, r) > 0) {
                right = r;
                rightAt = i;
            } else {
                corners.push_back(left);
                apex = right = left;
                i = rightAt = leftAt;
                continue;
            }
        }
        if (Area2(apex, left, l) >= 0) {
            if (apex == left || Area2(apex, right, l) < 0) {
                left = l;
                leftAt = i;
            } else {
                corners.push_back(right);
                apex = left = right;
                i = leftAt = rightAt;
                continue;
            }
        }
    }
    if (!(corners.back() == end)) corners.push_back(end);
    return true;
}

} // namespace wc
