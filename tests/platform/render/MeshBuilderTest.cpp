/*
 * Checks the geometry of meshes made by code: that they are closed, wind outwards, carry matching
 * normals and texture coordinates, and have the right size. One helper measures the enclosed
 * volume from the triangles, and another checks the arrays and compares each triangle's winding
 * with its normals. Volumes and areas are compared with closed formulas, so a missing or flipped
 * face shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace wc {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The volume a closed mesh encloses: positive when every face winds with its front outwards.
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) /
        // 6. Parts outside a closed mesh cancel out, so the origin may lie anywhere. The sum is
        // kept in double because thousands of small terms of both signs are added.
        v += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// The array checks come first because the winding loop indexes vertices and normals without
// looking. A failed ASSERT leaves only this helper, so the calling test goes on.
void ExpectWellFormed(const Mesh& m, const char* what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.uv.size(), m.vertices.size()) << what;
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
    for (const Vec3& n : m.normals) ASSERT_NEAR(n.magnitude(), 1, 1e-4f) << what;
    int against = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 face = Vec3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // The three corner normals are summed, so smooth shading on curved shapes doesn't matter
        // as long as the sum leans the same way as the face. A triangle without area gives 0 and
        // counts as wrong too.
        if (Vec3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++against;
    }
    EXPECT_EQ(against, 0) << what << ": faces wound against their normals would be culled";
}

TEST(MeshBuilderTest, ClosedShapesEncloseTheirVolumeFacingOut) {
    // The area is 2 x 1 plus 1 x 2, so an extrusion 0.5 deep holds 4 * 0.5 = 2. The case below
    // passes the points in reverse, as the result must not depend on the outline's direction.
    const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave, area 4
    // Repeated points mark the creases, and the profile starts and ends at x = 0, on the axis,
    // which closes the shape.
    const std::vector<Vec2> bottle{{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 0.5f}, {0.2f, 0.8f}, {0.2f, 1}, {0.2f, 1}, {0, 1}};
    struct Case { const char* name; std::shared_ptr<Mesh> mesh; float volume; float tolerance; };
    // The capsule's 3 is its whole height: less two caps of radius 0.5 it leaves a cylinder 2
    // long, plus one full sphere. The lathe has tolerance 0, which skips the volume comparison and
    // leaves only the sign check.
    const Case cases[] = {
        {"box", MeshBuilder::Box({2, 3, 4}), 24, 1e-3f},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2, 64), kPi * 0.25f * 2, 0.01f},
        {"sphere", MeshBuilder::Sphere(1, 64, 48), 4.0f / 3 * kPi, 0.01f},
        {"capsule", MeshBuilder::Capsule(0.5f, 3, 64, 16), kPi * 0.25f * 2 + 4.0f / 3 * kPi * 0.125f, 0.01f},
        {"torus", MeshBuilder::Torus(1, 0.25f, 96, 32), 2 * kPi * kPi * 1 * 0.0625f, 0.01f},
        {"extrusion (concave, reversed outline)", MeshBuilder::Extrude({lShape.rbegin(), lShape.rend()}, 0.5f), 2, 1e-3f},
        {"lathe with creases", MeshBuilder::Lathe(bottle, 96), 0, 0},
    };
    for (const Case& c : cases) {
        ExpectWellFormed(*c.mesh, c.name);
        const float v = SignedVolume(*c.mesh);
        EXPECT_GT(v, 0) << c.name << " is inside out";
        if (c.tolerance > 0) {
            // Dividing by the expected volume makes the tolerance relative: 0.01 allows one
            // percent, since flat facets only approach a round shape.
            EXPECT_NEAR(v / c.volume, 1, c.tolerance) << c.name;
        }
    }
}

TEST(MeshBuilderTest, BoundsAndTexturesFollowTheSize) {
    const auto box = MeshBuilder::Box({2, 3, 4}, 0.5f);
    EXPECT_EQ(box->bounds().min, (Vec3{-1, -1.5f, -2}));
    EXPECT_EQ(box->bounds().max, (Vec3{1, 1.5f, 2}));
    float maxU = 0;
    for (Vec2 uv : box->uv) maxU = std::max(maxU, uv.x);
    EXPECT_FLOAT_EQ(maxU, 2) << "4 m at half a repeat per metre";
    const auto plane = MeshBuilder::Plane({10, 20});
    EXPECT_EQ(plane->normals[0], Vec3::up());
    EXPECT_EQ(plane->triangleCount(), 2u);
    const Vec3 face = Vec3::Cross(plane->vertices[plane->indices[1]] - plane->vertices[plane->indices[0]],
                                  plane->vertices[plane->indices[2]] - plane->vertices[plane->indices[0]]);
    EXPECT_GT(face.y, 0) << "the ground faces up";
}

TEST(MeshBuilderTest, TriangulationCoversConcaveOutlines) {
    const std::vector<Vec2> star{{0, 3}, {1, 1}, {3, 1}, {1.5f, -0.5f}, {2, -3}, {0, -1.5f}, {-2, -3}, {-1.5f, -0.5f}, {-3, 1}, {-1, 1}};
    float outline = 0;
    for (std::size_t i = 0; i < star.size(); ++i) {
        const Vec2 a = star[i], b = star[(i + 1) % star.size()];
        // Shoelace formula: this star runs clockwise, so the sum comes out as -14.5, and its
        // absolute value is taken for the comparison below.
        outline += (a.x * b.y - b.x * a.y) * 0.5f;
    }
    const std::vector<int> tris = MeshBuilder::Triangulate(star);
    // A simple outline of n points splits into n - 2 triangles, here 8 triangles or 24 indices.
    ASSERT_EQ(tris.size(), (star.size() - 2) * 3);
    float covered = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const Vec2 a = star[tris[i]], b = star[tris[i + 1]], c = star[tris[i + 2]];
        const float area = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        EXPECT_GT(area, 0) << "every piece winds the same way";
        covered += area;
    }
    EXPECT_NEAR(covered, std::fabs(outline), 1e-4f) << "no piece outside the outline, none missing";
}

TEST(MeshBuilderTest, AppendingWithAMirrorKeepsFacesOutward) {
    Mesh bike("Bike");
    bike.Append(*MeshBuilder::Box({1, 1, 1}), {0, 0, 0});
    // A scale with one negative axis turns every triangle inside out, so Append has to reverse the
    // winding. Without that the second box would count as -1 and the volume would come to 0
    // instead of 2. The final true gives the part a submesh of its own, which starts after the
    // first box's 12 * 3 = 36 indices.
    bike.Append(*MeshBuilder::Box({1, 1, 1}), {3, 0, 0}, Quat::Euler(0, 30, 0), {-1, 1, 1}, true);
    ExpectWellFormed(bike, "mirrored part");
    EXPECT_NEAR(SignedVolume(bike), 2, 1e-3f);
    ASSERT_EQ(bike.subMeshCount(), 2);
    EXPECT_EQ(bike.subMesh(1).indexStart, 36u);
    EXPECT_EQ(bike.subMesh(1).indexCount, 36u);
    // Turned by 30 degrees, the unit box reaches 0.5 * cos 30 + 0.5 * sin 30 = 0.683 from its
    // centre, so the far edge is at 3.683.
    EXPECT_NEAR(bike.bounds().max.x, 3 + std::cos(30 * kPi / 180) * 0.5f + std::sin(30 * kPi / 180) * 0.5f, 1e-4f);
}

} // namespace
} // namespace wc
