/*
 * Builds meshes in code by filling a Writer with vertices, normals and texture coordinates, then
 * joining the returned indices into quads and triangles. The round shapes and the lathe lay their
 * vertices out as a regular grid and find neighbours by row arithmetic. Builders need not care
 * about winding, because Writer turns each triangle to agree with its vertex normals; a wrong
 * normal therefore also turns the face. Capsule only computes a profile and leaves the rest to
 * Lathe, and Extrude gets its caps from Triangulate.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Mesh.h"

namespace wc {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Holds the mesh under construction. Positions, normals and texture coordinates are appended
// together, so one index addresses all three arrays, and the index a vertex gets stays valid
// because nothing is removed.
class Writer {
public:
    explicit Writer(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n.normalized());
        mesh_->uv.push_back(uv);
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }

    // Winds the triangle so that its front faces where its normals point, whatever order it came in.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_->vertices;
        const auto& n = mesh_->normals;
        const Vec3 face = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
        // The cross product's length is twice the triangle's area, so this drops areas below about
        // 5e-11. The vertices stay in the mesh; just the indices are left out.
        if (face.sqrMagnitude() < 1e-20f) return;  // degenerate (a pole, a zero-length edge)
        // Plane's first triangle runs (-hx,-hz), (hx,-hz), (hx,hz) in x and z. Its cross product
        // points down while the normals point up, so the dot product is negative and b and c
        // change places.
        if (Vec3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

    // The corners must go round the outline, since the quad is split along a-c. Each half is
    // tested by itself: at a sphere's top pole a and b coincide, so the first half is dropped and
    // the second still closes the surface.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Moves the mesh out and leaves mesh_ null, so this has to be the last call on a Writer.
    std::shared_ptr<Mesh> Finish() {
        mesh_->MarkChanged();
        return std::move(mesh_);
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// Shoelace sum, positive for a counter-clockwise outline with x right and y up. The unit square
// (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, halved to an area of 1; listed backwards it
// gives -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line.
float Cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise, which Triangulate ensures by skipping other corners first.
// Points on an edge count as inside, so a corner that merely touches a candidate ear still blocks
// it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross2(a, b, p), d2 = Cross2(b, c, p), d3 = Cross2(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

} // namespace

std::vector<int> MeshBuilder::Triangulate(const std::vector<Vec2>& outline) {
    std::vector<int> out;
    const int n = static_cast<int>(outline.size());
    if (n < 3) return out;
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) ring[i] = i;
    // Reverses the indices and not the points, so the triples still refer to the caller's order
    // while the tests below can assume a counter-clockwise ring.
    if (SignedArea(outline) < 0) std::reverse(ring.begin(), ring.end());
    int guard = 0;
    // Each round cuts off one corner or ends the loop, so a pentagon takes two rounds to get down
    // to three corners.
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        const int m = static_cast<int>(ring.size());
        for (int i = 0; i < m; ++i) {
            // Previous, current and next corner with wrap-around: for i = 0 and m = 5 the previous
            // one is ring[4].
            const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            if (Cross2(a, b, c) <= 0) continue;  // a reflex corner is no ear
            bool inside = false;
            // Corners already cut off are no longer in the ring and cannot block an ear.
            for (int k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(outline[k], a, b, c)) { inside = true; break; }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            // The ring has shrunk, so m and i no longer fit it; the search starts again from the
            // first corner.
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        // A self-touching outline can leave no ear: fan the rest rather than loop.
        if (!clipped) break;
    }
    // After normal clipping three corners are left and this adds the last triangle, which makes n
    // - 2 in all: a pentagon gives 3 triangles, or 9 indices.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return out;
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size, float uvPerMetre) {
    Writer w("Box");
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        // Every face writes its own four vertices, 24 for the box, because a corner shared by
        // three faces could carry just one normal and the edges would shade round.
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[axis] * sign;
            const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            // Scaling by h and projecting back on the axis picks the half size along it. For size
            // (4, 2, 6) the x faces get hu = 1, hv = 3 and hn = 2; with uvPerMetre = 1 their
            // texture runs to 2 by 6.
            const float hu = Vec3::Dot(Vec3::Scale(u, h), u), hv = Vec3::Dot(Vec3::Scale(v, h), v);
            const float hn = Vec3::Dot(Vec3::Scale(axes[axis], h), axes[axis]);
            const float su = uvPerMetre > 0 ? 2 * hu * uvPerMetre : 1, sv = uvPerMetre > 0 ? 2 * hv * uvPerMetre : 1;
            std::uint32_t idx[4];
            const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
                idx[k] = w.Vertex(n * hn + u * (cu[k] * hu) + v * (cv[k] * hv), n,
                                  Vec2{(cu[k] * 0.5f + 0.5f) * su, (cv[k] * 0.5f + 0.5f) * sv});
            w.Quad(idx[0], idx[1], idx[2], idx[3]);
        }
    }
    return w.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Plane(Vec2 size, float uvPerMetre) {
    Writer w("Plane");
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const float su = uvPerMetre > 0 ? size.x * uvPerMetre : 1, sv = uvPerMetre > 0 ? size.y * uvPerMetre : 1;
    const auto a = w.Vertex({-hx, 0, -hz}, Vec3::up(), {0, 0});
    const auto b = w.Vertex({hx, 0, -hz}, Vec3::up(), {su, 0});
    const auto c = w.Vertex({hx, 0, hz}, Vec3::up(), {su, sv});
    const auto d = w.Vertex({-hx, 0, hz}, Vec3::up(), {0, sv});
    w.Quad(a, b, c, d);
    return w.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, bool caps) {
    segments = Clamp(segments, 3, 256);
    Writer w("Cylinder");
    const float hh = height * 0.5f;
    std::vector<std::uint32_t> bottom, top;
    // One column more than there are segments: the last repeats the position of the first but has
    // u = 1. If the strip closed on column 0 instead, the whole texture would be squeezed
    // backwards into the last segment.
    for (int i = 0; i <= segments; ++i) {
        const float t = 2 * kPi * i / segments;
        const Vec3 n{std::cos(t), 0, std::sin(t)};
        const float u = static_cast<float>(i) / segments;
        bottom.push_back(w.Vertex(Vec3{n.x * radius, -hh, n.z * radius}, n, {u, 0}));
        top.push_back(w.Vertex(Vec3{n.x * radius, hh, n.z * radius}, n, {u, 1}));
    }
    for (int i = 0; i < segments; ++i) w.Quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
    if (caps) {
        // The caps write their own rim, as the side vertices at the same places have normals
        // pointing outwards and not up or down.
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = Vec3::up() * sign;
            const auto centre = w.Vertex(Vec3{0, hh * sign, 0}, n, {0.5f, 0.5f});
            std::vector<std::uint32_t> rim;
            for (int i = 0; i <= segments; ++i) {
                const float t = 2 * kPi * i / segments;
                rim.push_back(w.Vertex(Vec3{std::cos(t) * radius, hh * sign, std::sin(t) * radius}, n,
                                       {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)}));
            }
            for (int i = 0; i < segments; ++i) w.Triangle(centre, rim[i], rim[i + 1]);
        }
    }
    return w.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    segments = Clamp(segments, 3, 256);
    rings = Clamp(rings, 2, 256);
    Writer w("Sphere");
    std::vector<std::uint32_t> grid;
    // Row 0 is the top pole, where all columns share one position but keep their own u. With 24
    // segments and 16 rings there are 17 rows of 25 vertices, so row 1 starts at index 25.
    for (int j = 0; j <= rings; ++j) {
        const float phi = kPi * j / rings;
        for (int i = 0; i <= segments; ++i) {
            const float t = 2 * kPi * i / segments;
            const Vec3 n{std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t)};
            grid.push_back(w.Vertex(n * radius, n, {static_cast<float>(i) / segments, 1 - static_cast<float>(j) / rings}));
        }
    }
    const int row = segments + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i)
            w.Quad(grid[j * row + i], grid[j * row + i + 1], grid[(j + 1) * row + i + 1], grid[(j + 1) * row + i]);
    return w.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
    capRings = Clamp(capRings, 2, 64);
    // Half the length of the straight wall: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius gives 0, and the result is a sphere of the full radius, taller than asked.
    const float straight = std::max(0.0f, height - 2 * radius) * 0.5f;
    std::vector<Vec2> profile;
    // The profile runs from the bottom pole up to the top one, because Lathe's normals face
    // outwards only while the profile climbs. This loop ends and the next one starts at full
    // radius, and the step between them is the straight wall.
    for (int k = 0; k <= capRings; ++k) {
        const float a = -kPi / 2 + (kPi / 2) * k / capRings;
        profile.push_back({radius * std::cos(a), -straight + radius * std::sin(a)});
    }
    for (int k = 0; k <= capRings; ++k) {
        const float a = (kPi / 2) * k / capRings;
        profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
    }
    auto mesh = Lathe(profile, segments);
    mesh->name = "Capsule";
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments) {
    ringSegments = Clamp(ringSegments, 3, 256);
    tubeSegments = Clamp(tubeSegments, 3, 128);
    Writer w("Torus");
    std::vector<std::uint32_t> grid;
    for (int i = 0; i <= ringSegments; ++i) {
        const float t = 2 * kPi * i / ringSegments;
        const Vec3 centre{std::cos(t) * ringRadius, 0, std::sin(t) * ringRadius};
        for (int j = 0; j <= tubeSegments; ++j) {
            const float p = 2 * kPi * j / tubeSegments;
            // Points from the tube's centre line to its surface: p = 0 is the outermost side and a
            // quarter turn later the top. With radii 0.3 and 0.05, the vertex at t = 0, p = 0 lies
            // at x = 0.35.
            const Vec3 n{std::cos(p) * std::cos(t), std::sin(p), std::cos(p) * std::sin(t)};
            grid.push_back(w.Vertex(centre + n * tubeRadius, n,
                                    {static_cast<float>(i) / ringSegments, static_cast<float>(j) / tubeSegments}));
        }
    }
    const int row = tubeSegments + 1;
    for (int i = 0; i < ringSegments; ++i)
        for (int j = 0; j < tubeSegments; ++j)
            w.Quad(grid[i * row + j], grid[(i + 1) * row + j], grid[(i + 1) * row + j + 1], grid[i * row + j + 1]);
    return w.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Extrude(const std::vector<Vec2>& outline, float depth, bool caps) {
    Writer w("Extrusion");
    const int n = static_cast<int>(outline.size());
    if (n < 3) return w.Finish();
    const float hz = depth * 0.5f;
    // Keeps edge normals outward for either winding. A counter-clockwise square's bottom edge runs
    // (1, 0) and gets (0, -1); a clockwise outline runs it the other way, and the sign turns the
    // normal back down.
    const float orientation = SignedArea(outline) >= 0 ? 1.0f : -1.0f;
    std::vector<Vec3> edgeNormals(n);
    for (int i = 0; i < n; ++i) {
        const Vec2 d = outline[(i + 1) % n] - outline[i];
        edgeNormals[i] = Vec3{d.y * orientation, -d.x * orientation, 0}.normalized();
    }
    // Corners sharper than this keep a crisp edge; gentler ones are shaded round.
    const float creaseCos = std::cos(35.0f * kPi / 180);
    float along = 0;
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        const Vec3 en = edgeNormals[i];
        const Vec3 prevN = edgeNormals[(i + n - 1) % n], nextN = edgeNormals[next];
        // A square's corners have a dot product of 0, below the limit of about 0.82, so they stay
        // crisp; a regular 24-gon turns 15 degrees per corner, 0.97, and is smoothed. Both edges
        // at a smoothed corner compute the same average, so no seam shows.
        const Vec3 n0 = Vec3::Dot(en, prevN) > creaseCos ? (en + prevN).normalized() : en;
        const Vec3 n1 = Vec3::Dot(en, nextN) > creaseCos ? (en + nextN).normalized() : en;
        const float len = Vec2::Distance(outline[i], outline[next]);
        const Vec2 a = outline[i], b = outline[next];
        const auto a0 = w.Vertex({a.x, a.y, -hz}, n0, {along, 0});
        const auto a1 = w.Vertex({a.x, a.y, hz}, n0, {along, depth});
        const auto b1 = w.Vertex({b.x, b.y, hz}, n1, {along + len, depth});
        const auto b0 = w.Vertex({b.x, b.y, -hz}, n1, {along + len, 0});
        w.Quad(a0, a1, b1, b0);
        // The side texture runs on round the outline in units of length, whereas the caps stretch
        // theirs once over the bounding box.
        along += len;
    }
    if (caps) {
        Vec2 lo = outline[0], hi = outline[0];
        for (Vec2 p : outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // The lower limit keeps the division below finite when the outline has no width or no
        // height.
        const Vec2 extent{std::max(1e-6f, hi.x - lo.x), std::max(1e-6f, hi.y - lo.y)};
        const std::vector<int> tris = Triangulate(outline);
        for (float sign : {1.0f, -1.0f}) {
            std::vector<std::uint32_t> idx;
            // Vertices go in outline order, so the indices from Triangulate can be looked up
            // directly in idx for both caps.
            for (Vec2 p : outline)
                idx.push_back(w.Vertex({p.x, p.y, hz * sign}, Vec3::forward() * sign,
                                       {(p.x - lo.x) / extent.x, (p.y - lo.y) / extent.y}));
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) w.Triangle(idx[tris[t]], idx[tris[t + 1]], idx[tris[t + 2]]);
        }
    }
    return w.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments) {
    segments = Clamp(segments, 3, 256);
    Writer w("Lathe");
    const int n = static_cast<int>(profile.size());
    if (n < 2) return w.Finish();
    // Profile normals: (dy, -dr) faces away from the axis while the profile climbs. A point written
    // twice in a row is a crease: each copy takes the normal of its own side only.
    std::vector<Vec2> normals(n);
    std::vector<float> v(n, 0);
    float total = 0;
    for (int i = 1; i < n; ++i) total += Vec2::Distance(profile[i], profile[i - 1]);
    float run = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) run += Vec2::Distance(profile[i], profile[i - 1]);
        // Spreads the texture by distance along the profile, not by point count: steps of length 1
        // and 3 give v = 0, 0.25 and 1. If all points coincide, v stays 0.
        v[i] = total > 0 ? run / total : 0;
        auto segNormal = [&](int a, int b) {
            const Vec2 d = profile[b] - profile[a];
            return Vec2{d.y, -d.x}.normalized();
        };
        const bool hasPrev = i > 0 && !(profile[i] == profile[i - 1]);
        const bool hasNext = i + 1 < n && !(profile[i] == profile[i + 1]);
        // Stays in use only for a point with no distinct neighbour on either side, such as the
        // middle one of three equal points.
        Vec2 nn{0, 1};
        if (hasPrev && hasNext) nn = (segNormal(i - 1, i) + segNormal(i, i + 1)).normalized();
        else if (hasPrev) nn = segNormal(i - 1, i);
        else if (hasNext) nn = segNormal(i, i + 1);
        normals[i] = nn;
    }
    std::vector<std::uint32_t> grid;
    for (int s = 0; s <= segments; ++s) {
        const float t = 2 * kPi * s / segments;
        const float c = std::cos(t), sn = std::sin(t);
        for (int i = 0; i < n; ++i) {
            const Vec2 p = profile[i], pn = normals[i];
            grid.push_back(w.Vertex({p.x * c, p.y, p.x * sn}, {pn.x * c, pn.y, pn.x * sn},
                                    {static_cast<float>(s) / segments, v[i]}));
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int i = 0; i + 1 < n; ++i) {
            // The two copies of a crease point have no surface between them; the strips on either
            // side use one copy each and so keep their own normals.
            if (profile[i] == profile[i + 1]) continue;
            w.Quad(grid[s * n + i], grid[(s + 1) * n + i], grid[(s + 1) * n + i + 1], grid[s * n + i + 1]);
        }
    return w.Finish();
}

} // namespace wc
