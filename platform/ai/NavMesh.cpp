// Routes over the navigation mesh: an A* walk from polygon to polygon through the ways across, costed
// from the middle of one way across to the middle of the next, then pulled tight through them. The ways
// across are already narrowed by a car's half-width at their walled ends, so a route pulled tight round a
// corner keeps that far from the kerb.
#include "platform/ai/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>

#include "platform/ai/NavMeshData.h"
#include "platform/core/Log.h"

namespace wc {

struct NavMesh::Impl {
    nav::MeshData data;

    // The search's working state, kept between routes so a route costs what it visits, not the whole mesh.
    struct Node {
        float cost = 0;
        int came = -1, via = -1;  // the polygon before and the way across from it
        Vec3 at;                  // where the route enters
        unsigned visit = 0;
    };
    mutable std::vector<Node> nodes;
    mutable std::vector<unsigned> seen;
    mutable unsigned visit = 0;

    // The polygon whose drivable part is nearest to `p` within `snap` metres, and the point there; -1 when none is.
    int Nearest(Vec3 p, float snap, Vec3& onMesh) const {
        int best = -1;
        float bestDistance = snap;
        const unsigned stamp = ++visit;
        data.near.Cover(nav::Bounds{p.x - snap, p.z - snap, p.x + snap, p.z + snap}, [&](std::span<const int> cell) {
            for (int i : cell) {
                const auto ci = static_cast<std::size_t>(i);
                if (seen[ci] == stamp) continue;
                seen[ci] = stamp;
                const nav::Cell& c = data.cells[ci];
                if (c.innerBounds.DistanceTo(p) > bestDistance) continue;
                const Vec3 q = nav::ClosestPoint(c.inner, p);
                const float d = Vec3::Distance(p, q);
                if (d < bestDistance || (d == bestDistance && best < 0)) {
                    bestDistance = d;
                    best = i;
                    onMesh = q;
                }
            }
        });
        return best;
    }

    // The polygons from `from` to `to`, or, when nothing joins them, to the one reached nearest to `end`.
    std::vector<int> Walk(int from, Vec3 start, int to, Vec3 end) const {
        if (from == to) return {from};
        const unsigned stamp = ++visit;
        auto node = [&](int i) -> Node& {
            Node& n = nodes[static_cast<std::size_t>(i)];
            if (n.visit != stamp) n = Node{INFINITY, -1, -1, Vec3{}, stamp};
            return n;
        };
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        node(from) = Node{0, -1, -1, start, stamp};
        open.push({Vec3::Distance(start, end), from});
        int nearest = from;
        float nearestDistance = Vec3::Distance(start, end);
        while (!open.empty()) {
            const auto [estimate, i] = open.top();
            open.pop();
            const Node here = node(i);
            if (estimate > here.cost + Vec3::Distance(here.at, end) * (i == to ? 0.0f : 1.0f) + 1e-3f) continue;  // stale
            if (i == to) {
                nearest = to;
                break;
            }
            const nav::Cell& c = data.cells[static_cast<std::size_t>(i)];
            for (int k = c.firstLink; k < c.firstLink + c.linkCount; ++k) {
                const nav::Link& link = data.links[static_cast<std::size_t>(k)];
                const Vec3 at = (link.left + link.right) * 0.5f;
                const float left = Vec3::Distance(at, end);
                const float cost = here.cost + Vec3::Distance(here.at, at) + (link.to == to ? left : 0.0f);
                Node& next = node(link.to);
                if (cost >= next.cost) continue;
                next = Node{cost, i, k, at, stamp};
                open.push({link.to == to ? cost : cost + left, link.to});
                if (left < nearestDistance) {
                    nearestDistance = left;
                    nearest = link.to;
                }
            }
        }
        std::vector<int> walk;
        for (int i = nearest; i != -1; i = node(i).came) walk.push_back(i);
        std::reverse(walk.begin(), walk.end());
        return walk;
    }
};

NavMesh::NavMesh(Scene&) : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::ready() const { return !impl_->data.cells.empty(); }
int NavMesh::polygonCount() const { return static_cast<int>(impl_->data.cells.size()); }

bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& settings) {
    Impl& d = *impl_;
    std::string error;
    if (!nav::BuildMesh(vertices, indices, settings, d.data, error)) {
        Log::Error("NavMesh: falha ao construir: " + error);
        return false;
    }
    d.nodes.assign(d.data.cells.size(), {});
    d.seen.assign(d.data.cells.size(), 0);
    d.visit = 0;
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
    const std::vector<int> walk = d.Walk(a, start, b, end);
    // A destination on an island of its own: the route ends at the reachable point nearest to it.
    if (walk.back() != b) {
        const nav::Cell& last = d.data.cells[static_cast<std::size_t>(walk.back())];
        end = nav::ClosestPoint(last.inner.empty() ? last.shape : last.inner, end);
    }
    // Pulled tight: the corners are the ends of ways across that the straight line from the last corner
    // cannot pass. (Area2 > 0: c lies right of a→b.)
    auto area2 = [](Vec3 a, Vec3 b, Vec3 c) { return -nav::Turn(a, b, c); };
    std::vector<std::pair<Vec3, Vec3>> portals{{start, start}};
    for (std::size_t i = 1; i < walk.size(); ++i) {
        const nav::Link& link = d.data.links[static_cast<std::size_t>(d.nodes[static_cast<std::size_t>(walk[i])].via)];
        portals.push_back({link.left, link.right});
    }
    portals.push_back({end, end});
    corners.push_back(start);
    Vec3 apex = start, left = start, right = start;
    std::size_t leftAt = 0, rightAt = 0;
    for (std::size_t i = 1; i < portals.size(); ++i) {
        const auto [l, r] = portals[i];
        if (area2(apex, right, r) <= 0) {
            if (apex == right || area2(apex, left, r) > 0) {
                right = r;
                rightAt = i;
            } else {
                corners.push_back(left);
                apex = right = left;
                i = rightAt = leftAt;
                continue;
            }
        }
        if (area2(apex, left, l) >= 0) {
            if (apex == left || area2(apex, right, l) < 0) {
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
