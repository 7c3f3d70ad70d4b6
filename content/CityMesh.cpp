/*
 * Cuts boxes, ramps, cylinders and round crowns into triangles and sorts them into three sets:
 * drawn on the atlas, collided with and driven on. The solid shapes are built from Rect, which
 * reads the use flags, tiles the drawn face through Quad and writes plain quads to collide_ and
 * drive_; Tri adds odd triangles to the drawing only. A Rect looks along Cross(v, u), so the order
 * of its two spans decides which way it faces in all three sets. Shapes pile up until TakeMesh
 * moves the drawn part out, leaving the collision and driving triangles behind.
 */
#include "content/CityMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Quat.h"
#include "platform/render/Mesh.h"

namespace wc {
namespace {
constexpr float kPi = 3.14159265f;
}

void TriangleSoup::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    // Indices are offset by the vertices already there: with 8 in the list, the quad becomes 8, 9,
    // 10 and 8, 10, 11.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

// The other soup's indices count from its own first vertex, so each is shifted by this list's size
// as it was before the insert. `other` must not be this same soup, whose lists would grow while
// being read.
void TriangleSoup::Append(const TriangleSoup& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(base + i);
}

void CityMesh::Tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc, int tile, Vec3 normal) {
    // The winding follows the normal asked for, so callers only say which way a face looks.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), normal) < 0) {
        // Two swapped corners reverse the winding; their tile coordinates move with them so each
        // corner keeps its place in the picture.
        std::swap(b, c);
        std::swap(tb, tc);
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    normals_.insert(normals_.end(), {normal, normal, normal});
    uv_.insert(uv_.end(), {atlas_.Uv(tile, ta), atlas_.Uv(tile, tb), atlas_.Uv(tile, tc)});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void CityMesh::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td, int tile, Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c, d});
    normals_.insert(normals_.end(), {normal, normal, normal, normal});
    uv_.insert(uv_.end(), {atlas_.Uv(tile, ta), atlas_.Uv(tile, tb), atlas_.Uv(tile, tc), atlas_.Uv(tile, td)});
    // Each half winds to face the normal on its own, as Tri does.
    const bool flipFirst = Vec3::Dot(Vec3::Cross(b - a, c - a), normal) < 0;
    // The halves are tested apart because the four corners need not lie in one plane. A flipped
    // second half goes in as 0, 3, 2.
    const bool flipSecond = Vec3::Dot(Vec3::Cross(c - a, d - a), normal) < 0;
    indices_.insert(indices_.end(), {base, base + (flipFirst ? 2u : 1u), base + (flipFirst ? 1u : 2u)});
    indices_.insert(indices_.end(), {base, base + (flipSecond ? 3u : 2u), base + (flipSecond ? 2u : 3u)});
}

void CityMesh::Rect(Vec3 origin, Vec3 u, Vec3 v, int tile, float tileU, float tileV, int use) {
    if (use & Obstacle) use |= Drive;
    if (use & (Collide | Drive)) {
        // Collision and driving keep the rectangle whole but cut to at most 24 m, so no triangle is long and thin.
        const int cu = std::max(1, static_cast<int>(std::ceil(u.magnitude() / 24))), cv = std::max(1, static_cast<int>(std::ceil(v.magnitude() / 24)));
        for (int i = 0; i < cu; ++i)
            for (int j = 0; j < cv; ++j) {
                // A 50 m span gives ceil(50 / 24) = 3 pieces of about 16.7 m. Each corner is a
                // share of the whole span rather than a running sum, so rounding does not build up
                // along it.
                const Vec3 p = origin + u * (static_cast<float>(i) / cu) + v * (static_cast<float>(j) / cv);
                const Vec3 du = u * (1.0f / cu), dv = v * (1.0f / cv);
                // Going along dv first makes the front Cross(dv, du), the same side as the drawn
                // normal below.
                if (use & Collide) collide_.Quad(p, p + dv, p + du + dv, p + du);
                if (use & Drive) drive_.Quad(p, p + dv, p + du + dv, p + du);
            }
    }
    if (!(use & Draw)) return;
    const Vec3 normal = Vec3::Cross(v, u).normalized();
    const float lu = u.magnitude(), lv = v.magnitude();
    // A span of no length has no direction, and the divisions below would be by zero.
    if (lu <= 0 || lv <= 0) return;
    const Vec3 du = u * (1 / lu), dv = v * (1 / lv);
    // The millimetre of slack keeps rounding in s0 from adding a sliver at the end. Both tile
    // sizes must be above zero, or these loops would never finish.
    for (float s0 = 0; s0 < lu - 1e-3f; s0 += tileU) {
        const float s1 = std::min(lu, s0 + tileU);
        for (float t0 = 0; t0 < lv - 1e-3f; t0 += tileV) {
            const float t1 = std::min(lv, t0 + tileV);
            const Vec3 p00 = origin + du * s0 + dv * t0, p01 = origin + du * s0 + dv * t1;
            const Vec3 p11 = origin + du * s1 + dv * t1, p10 = origin + du * s1 + dv * t0;
            // A cut piece shows only its share of the tile: a 10 m side with 4 m tiles gives
            // pieces of 4, 4 and 2 m, the last running from 0 to 0.5.
            const Vec2 a{0, 0}, b{0, (t1 - t0) / tileV}, c{(s1 - s0) / tileU, (t1 - t0) / tileV}, d{(s1 - s0) / tileU, 0};
            Quad(p00, p01, p11, p10, a, b, c, d, tile, normal);
        }
    }
}

// Five faces are made and no bottom, so the underside is open to view and to collision.
void CityMesh::Box(Vec3 mn, Vec3 mx, int sideTile, int topTile, Vec2 side, float top, int use) {
    const Vec3 up{0, mx.y - mn.y, 0};
    const float dx = mx.x - mn.x, dz = mx.z - mn.z;
    // Walls lose Drive so that a drivable box offers only its top; an obstacle puts its walls in
    // as well.
    const int walls = (use & Obstacle) ? use | Drive : use & ~Drive;
    // Each wall: origin at its left foot seen from outside, u to the right, v up.
    Rect({mx.x, mn.y, mx.z}, {-dx, 0, 0}, up, sideTile, side.x, side.y, walls);  // +z
    Rect({mn.x, mn.y, mn.z}, {dx, 0, 0}, up, sideTile, side.x, side.y, walls);   // -z
    Rect({mx.x, mn.y, mn.z}, {0, 0, dz}, up, sideTile, side.x, side.y, walls);   // +x
    Rect({mn.x, mn.y, mx.z}, {0, 0, -dz}, up, sideTile, side.x, side.y, walls);  // -x
    Rect({mn.x, mx.y, mn.z}, {dx, 0, 0}, {0, 0, dz}, topTile, top, top, use | ((use & Obstacle) ? Drive : 0));
}

void CityMesh::TurnedBox(Vec3 c, Vec3 size, float yaw, int tile, int use) {
    const Quat q = Quat::Euler(0, yaw, 0);
    const Vec3 h = size * 0.5f;
    const Vec3 ax = q * Vec3{size.x, 0, 0}, az = q * Vec3{0, 0, size.z}, up{0, size.y, 0};
    const Vec3 base = c - ax * 0.5f - az * 0.5f - Vec3{0, h.y, 0};  // the (-x, -y, -z) corner
    // The longest side sets the tile size, so no face repeats the tile: on a box 1.8 x 0.6 x 4.2
    // the long wall shows its full width and 0.6 / 4.2, about a seventh, of its height.
    const float t = std::max({size.x, size.y, size.z});
    Rect(base + az + ax, ax * -1, up, tile, t, t, use);
    Rect(base, ax, up, tile, t, t, use);
    Rect(base + ax, az, up, tile, t, t, use);
    Rect(base + az, az * -1, up, tile, t, t, use);
    Rect(base + up, ax, az, tile, t, t, use);
}

// `c` is the middle of the ramp's foot, not of its volume: no half height is taken off as in
// TurnedBox.
void CityMesh::Ramp(Vec3 c, Vec3 size, float yaw, int tile, int use) {
    const Quat q = Quat::Euler(0, yaw, 0);
    const Vec3 ax = q * Vec3{size.x, 0, 0}, az = q * Vec3{0, 0, size.z}, up{0, size.y, 0};
    const Vec3 a = c - ax * 0.5f - az * 0.5f;  // low edge, left
    const Vec3 b = a + ax;                       // low edge, right
    const float t = std::max(size.x, size.z);
    // The slope, from the low edge up to the high edge at +z.
    const Vec3 slope = az + up;
    Rect(a, ax, slope, tile, t, t, use);
    // The high end's wall and the two triangular sides.
    Rect(a + az + ax, ax * -1, up, tile, t, t, (use & Obstacle) ? use : use & ~Drive);
    const int side = (use & Obstacle) ? use : use & ~Drive;
    // Points out of the left side, towards the turned -x; the right side uses its opposite.
    const Vec3 n1 = Vec3::Cross(az, up).normalized();
    if (side & Draw) {
        Tri(a, a + az, a + az + up, {0, 0}, {1, 0}, {1, 1}, tile, n1);
        Tri(b, b + az + up, b + az, {0, 0}, {1, 1}, {1, 0}, tile, n1 * -1);
    }
    if (side & Collide) {
        // Tri writes only the drawing lists, so the sides' collision triangles go in by hand.
        // Nothing corrects their winding here: the corner order itself must make both face
        // outwards.
        const int base = static_cast<int>(collide_.vertices.size());
        collide_.vertices.insert(collide_.vertices.end(), {a, a + az, a + az + up, b, b + az + up, b + az});
        for (int i : {0, 1, 2, 3, 4, 5}) collide_.indices.push_back(base + i);
    }
}

void CityMesh::Cylinder(Vec3 base, float radius, float height, int segments, int tile, int use) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const Vec3 p0 = base + Vec3{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        const Vec3 p1 = base + Vec3{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // With a tile a million metres wide, each side is one piece whose coordinates stay next to
        // 0, so it takes practically one colour from the tile's corner.
        Rect(p0, p1 - p0, {0, height, 0}, tile, 1e6f, 1e6f, use);
        // The cap is drawn but never collided with, and there is no bottom.
        if (use & Draw) Tri(base + Vec3{0, height, 0}, p1 + Vec3{0, height, 0}, p0 + Vec3{0, height, 0}, {0.5f, 0.5f}, {1, 0}, {0, 0}, tile, Vec3::up());
    }
}

void CityMesh::Blob(Vec3 c, Vec3 r, int tile) {
    constexpr int kSeg = 8, kRings = 5;
    auto P = [&](int ring, int seg) {
        // Ring 0 is the top pole and ring kRings the bottom one; the points lie on a unit sphere
        // that W stretches by the radii.
        const float th = kPi * ring / kRings, ph = 2 * kPi * seg / kSeg;
        return Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    };
    for (int i = 0; i < kRings; ++i)
        for (int j = 0; j < kSeg; ++j) {
            const Vec3 n00 = P(i, j), n01 = P(i, j + 1), n10 = P(i + 1, j), n11 = P(i + 1, j + 1);
            auto W = [&](Vec3 n) { return c + Vec3::Scale(n, r); };
            // One normal for the whole patch, taken from the unit sphere before stretching, gives
            // the crown flat facets.
            const Vec3 normal = (n00 + n01 + n10 + n11).normalized();
            const Vec2 t0{static_cast<float>(j) / kSeg, static_cast<float>(i) / kRings};
            const Vec2 t1{static_cast<float>(j + 1) / kSeg, static_cast<float>(i + 1) / kRings};
            // At either pole two corners of the patch fall together, so the triangle with no area
            // is left out there.
            if (i > 0) Tri(W(n00), W(n01), W(n11), t0, {t1.x, t0.y}, t1, tile, normal);
            if (i < kRings - 1) Tri(W(n00), W(n11), W(n10), t0, t1, {t0.x, t1.y}, tile, normal);
        }
}

std::shared_ptr<Mesh> CityMesh::TakeMesh(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    // The lists are moved, not copied, so call this once the piece's last shape is in.
    mesh->vertices = std::move(vertices_);
    mesh->normals = std::move(normals_);
    mesh->uv = std::move(uv_);
    mesh->indices = std::move(indices_);
    // The lists grew by doubling: the city keeps them for as long as it stands, without the slack.
    mesh->vertices.shrink_to_fit();
    mesh->normals.shrink_to_fit();
    mesh->uv.shrink_to_fit();
    mesh->indices.shrink_to_fit();
    mesh->MarkChanged();
    return mesh;
}

} // namespace wc
