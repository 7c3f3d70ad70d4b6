/*
 * Turns collider descriptions into Bullet shapes and works out volume, inertia and point tests
 * from the same descriptions. Those figures come from the description and not from the built
 * shape, so the rules for scaling a radius or a capsule's height are repeated in each function and
 * have to change together. Dimensions take the absolute scale. A mesh goes another way: its tree
 * is checked and built once, kept on the mesh itself, and wrapped in a thin scaled shape for each
 * collider.
 */
#include "platform/physics/bullet/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/physics/CollisionMesh.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/MeshBounds.h"
#include "platform/physics/bullet/MeshBvh.h"
#include "platform/physics/bullet/MeshSeams.h"

namespace wc::bullet {
namespace {

// Bullet keeps a margin inside boxes; a thin box gets a thinner one so its faces stay where they are.
constexpr float kBoxMargin = 0.04f;
// Metres. A floor for half sides and radii, so that an object scaled to zero on an axis still gets
// a shape of some thickness.
constexpr float kMinDimension = 1e-4f;

float MaxOf(float a, float b) { return a > b ? a : b; }

// The tree of one mesh, shared by every collider that uses the mesh.
struct MeshTree {
    // The array points into these two buffers and the shape into the array. So neither buffer may
    // grow once the array is filled, and they are declared first to be destroyed last.
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btOptimizedBvh> tree;  // the shape's, which does not own it
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    btTriangleInfoMap edges;
};

// Gives the mesh's tree, building it on first use, or null with the reason in error. A tree
// already kept is returned before any check, so later edits to the mesh's vertices or indices do
// not reach it.
std::shared_ptr<MeshTree> TreeOf(const CollisionMesh& mesh, std::string& error) {
    if (mesh.collisionTree) return std::static_pointer_cast<MeshTree>(mesh.collisionTree);
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        error = "mesh \"" + mesh.name + "\" needs whole triangles (" + std::to_string(mesh.indices.size()) + " indices)";
        return nullptr;
    }
    // Bullet reads corners through these indices without checking them, so one outside the list
    // would read foreign memory.
    for (int i : mesh.indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= mesh.vertices.size()) {
            error = "mesh \"" + mesh.name + "\" has index " + std::to_string(i) + " outside its " +
                    std::to_string(mesh.vertices.size()) + " vertices";
            return nullptr;
        }
    }
    auto tree = std::make_shared<MeshTree>();
    for (Vec3 v : mesh.vertices) tree->vertices.push_back(ToBt(v));
    tree->indices = mesh.indices;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(tree->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tree->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(tree->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(tree->vertices.data());
    // The stride steps over the fourth scalar that btVector3 carries after x, y and z.
    part.m_vertexStride = sizeof(btVector3);
    tree->array = std::make_unique<btTriangleIndexVertexArray>();
    tree->array->addIndexedMesh(part, PHY_INTEGER);
    PremakeMeshBounds(*tree->array);
    // True asks for quantized nodes, the kind BuildMeshSeams walks; false leaves the tree unbuilt,
    // since the next line makes it.
    tree->bvh = std::make_unique<btBvhTriangleMeshShape>(tree->array.get(), true, false);
    // Has to come before the seams, which take the order of neighbours from this tree's leaves.
    tree->tree = BuildMeshBvh(*tree->bvh);
    // Edge information smooths contacts across shared triangle edges, so wheels do not bump on seams.
    BuildMeshSeams(*tree->bvh, tree->edges);
    // Kept only after success: a refused mesh is checked again, and gives its error again, at the
    // next call.
    mesh.collisionTree = tree;
    return tree;
}

} // namespace

void PrepareMeshTree(const CollisionMesh& mesh) {
    // Dropped on purpose: nothing was cached, so BuildShape meets the same error and returns it.
    std::string refused;
    TreeOf(mesh, refused);
}

BuiltShape BuildShape(const ColliderShape& desc, Vec3 scale) {
    BuiltShape built;
    const Vec3 s = AbsScale(scale);
    auto invalid = [](const char* what, float value) {
        BuiltShape refused;
        refused.error = std::string(what) + " must be above zero (got " + std::to_string(value) + ")";
        return refused;
    };
    // Written as "not above zero" so that a NaN is refused too. The unscaled size is tested; a
    // zero scale is left to the floor below.
    if (desc.kind == ColliderShape::Kind::Box && !(desc.size.x > 0 && desc.size.y > 0 && desc.size.z > 0))
        return invalid("every side of the box", std::min({desc.size.x, desc.size.y, desc.size.z}));
    if ((desc.kind == ColliderShape::Kind::Sphere || desc.kind == ColliderShape::Kind::Capsule) && !(desc.radius > 0))
        return invalid("the radius", desc.radius);
    switch (desc.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 half = Vec3::Scale(desc.size, s) * 0.5f;
        btVector3 h(MaxOf(std::fabs(half.x), kMinDimension), MaxOf(std::fabs(half.y), kMinDimension),
                    MaxOf(std::fabs(half.z), kMinDimension));
        auto box = std::make_unique<btBoxShape>(h);
        // Half sides of 0.2 m or more keep the full margin; a half side of 0.05 m gets 0.01 m.
        box->setMargin(std::min(kBoxMargin, 0.2f * h[h.minAxis()]));
        built.shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        // A sphere cannot stretch, so the largest axis of the scale wins: radius 0.5 at scale (1,
        // 2, 1) gives 1.
        const float r = std::fabs(desc.radius) * std::max({s.x, s.y, s.z});
        built.shape = std::make_unique<btSphereShape>(MaxOf(r, kMinDimension));
        break;
    }
    case ColliderShape::Kind::Capsule: {
        const int axis = std::clamp(desc.direction, 0, 2);
        const float along = s[axis];
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = MaxOf(std::fabs(desc.radius) * across, kMinDimension);
        // The height includes both caps, while Bullet wants only the straight part. Radius 0.5 and
        // height 2 leave 1; with the scale doubled across the axis alone, the radius is 1 and
        // nothing is left, which makes a sphere.
        const float middle = std::max(0.0f, std::fabs(desc.height) * along - 2 * r);
        if (axis == 0) built.shape = std::make_unique<btCapsuleShapeX>(r, middle);
        else if (axis == 1) built.shape = std::make_unique<btCapsuleShape>(r, middle);
        else built.shape = std::make_unique<btCapsuleShapeZ>(r, middle);
        break;
    }
    case ColliderShape::Kind::Mesh: {
        if (!desc.mesh) {
            built.error = "no mesh set";
            return built;
        }
        auto tree = TreeOf(*desc.mesh, built.error);
        if (!tree) return built;
        built.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->bvh.get(), ToBt(s));
        // The scaled shape holds a bare pointer into the tree, so whoever takes the shape must
        // hold this as long as the shape lives.
        built.meshTree = tree;
        break;
    }
    }
    return built;
}

// Uses the signed scale, unlike the dimensions: a negative scale moves the centre to the other
// side.
btTransform CenterOffset(const ColliderShape& desc, Vec3 scale) { return Offset(Vec3::Scale(desc.center, scale)); }

float Volume(const ColliderShape& desc, Vec3 scale) {
    const Vec3 s = AbsScale(scale);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (desc.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 d = Vec3::Scale(AbsScale(desc.size), s);
        return d.x * d.y * d.z;
    }
    case ColliderShape::Kind::Sphere: {
        const float r = std::fabs(desc.radius) * std::max({s.x, s.y, s.z});
        return 4.0f / 3.0f * pi * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
        const int axis = std::clamp(desc.direction, 0, 2);
        const float r = std::fabs(desc.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float middle = std::max(0.0f, std::fabs(desc.height) * s[axis] - 2 * r);
        // Cylinder plus one whole sphere for the two caps: radius 0.5 and middle 1 give 0.785 +
        // 0.524 = 1.309.
        return pi * r * r * middle + 4.0f / 3.0f * pi * r * r * r;
    }
    case ColliderShape::Kind::Mesh: return 0;
    }
    return 0;
}

btVector3 LocalInertia(const ColliderShape& desc, Vec3 scale, float mass) {
    const Vec3 s = AbsScale(scale);
    switch (desc.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 d = Vec3::Scale(AbsScale(desc.size), s);
        // Each moment takes the two sides across its axis: 12 kg with sides 1, 2, 3 gives 13, 10,
        // 5.
        const float k = mass / 12.0f;
        return btVector3(k * (d.y * d.y + d.z * d.z), k * (d.x * d.x + d.z * d.z), k * (d.x * d.x + d.y * d.y));
    }
    case ColliderShape::Kind::Sphere: {
        const float r = std::fabs(desc.radius) * std::max({s.x, s.y, s.z});
        const float i = 0.4f * mass * r * r;
        return btVector3(i, i, i);
    }
    case ColliderShape::Kind::Capsule: {
        // A cylinder and two half spheres sharing the mass by volume.
        const int axis = std::clamp(desc.direction, 0, 2);
        const float r = std::fabs(desc.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float h = std::max(0.0f, std::fabs(desc.height) * s[axis] - 2 * r);
        // Pi is left out of both volumes, as only their ratio counts. Radius 0.5 and middle 1
        // split 10 kg into 6 and 4.
        const float vCyl = h * r * r, vSph = 4.0f / 3.0f * r * r * r;
        // With no volume at all the whole mass goes to the caps, which avoids dividing zero by
        // zero.
        const float mCyl = vCyl + vSph > 0 ? mass * vCyl / (vCyl + vSph) : 0, mSph = mass - mCyl;
        const float alongI = mCyl * r * r / 2 + mSph * 0.4f * r * r;
        // The last two cap terms move each half sphere out by h / 2, its own centre of mass lying
        // 3r / 8 beyond its flat face. At h = 0 this is the plain sphere's 0.4 m r².
        const float acrossI = mCyl * (r * r / 4 + h * h / 12) + mSph * (0.4f * r * r + h * h / 4 + 3 * h * r / 8);
        btVector3 i(acrossI, acrossI, acrossI);
        i[axis] = alongI;
        return i;
    }
    case ColliderShape::Kind::Mesh: return btVector3(0, 0, 0);
    }
    return btVector3(0, 0, 0);
}

bool ContainsPoint(const ColliderShape& desc, Vec3 scale, const btTransform& shapeWorld, const btVector3& point) {
    // The inverse assumes a transform without scale; scale enters through the dimensions instead.
    const btVector3 p = shapeWorld.invXform(point);
    const Vec3 s = AbsScale(scale);
    switch (desc.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 half = Vec3::Scale(AbsScale(desc.size), s) * 0.5f;
        // Strict comparisons: a point on a face is outside, and a box scaled flat contains
        // nothing.
        return std::fabs(p.x()) < half.x && std::fabs(p.y()) < half.y && std::fabs(p.z()) < half.z;
    }
    case ColliderShape::Kind::Sphere: {
        const float r = std::fabs(desc.radius) * std::max({s.x, s.y, s.z});
        return p.length2() < r * r;
    }
    case ColliderShape::Kind::Capsule: {
        const int axis = std::clamp(desc.direction, 0, 2);
        const float r = std::fabs(desc.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float halfMiddle = std::max(0.0f, std::fabs(desc.height) * s[axis] / 2 - r);
        btVector3 q = p;
        q[axis] = std::clamp(q[axis], -halfMiddle, halfMiddle);
        return (p - q).length2() < r * r;
    }
    case ColliderShape::Kind::Mesh: return false;
    }
    return false;
}

} // namespace wc::bullet
