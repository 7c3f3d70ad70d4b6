#pragma once
// What one piece of the city is made of while it is being built: the triangles it is drawn with (on
// the atlas), the coarse triangles it collides with, and the triangles cars may drive on (the
// navigation mesh's input). Shapes are given in world coordinates.
#include <memory>
#include <utility>
#include <vector>

#include "content/CityAtlas.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace wc {

class Mesh;

struct TriangleSoup {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);  // front face is Cross(b - a, c - a)
    void Append(const TriangleSoup& other);
};

// Which lists a shape goes into.
// Obstacle: every face goes into the driving triangles too, so the navigation mesh keeps clear of it.
enum ShapeUse : int { Draw = 1, Collide = 2, Drive = 4, Obstacle = 8 };

class CityMesh {
public:
    explicit CityMesh(const CityAtlas& atlas) : atlas_(atlas) {}

    // A rectangle from `origin` spanning `u` and `v`, facing Cross(v, u). The tile repeats every
    // `tileU` x `tileV` metres, the rectangle being cut into pieces so each samples one whole tile.
    void Rect(Vec3 origin, Vec3 u, Vec3 v, int tile, float tileU, float tileV, int use = Draw | Collide);
    // A box standing on `min.y`: walls with `sideTile` repeating every `side` metres (along, up), top with
    // `topTile` every `top` metres. Only the top is driven on.
    void Box(Vec3 min, Vec3 max, int sideTile, int topTile, Vec2 side, float top, int use = Draw | Collide);
    // A box turned by `yaw` degrees about its centre's vertical, for props that do not follow the grid.
    void TurnedBox(Vec3 centre, Vec3 size, float yaw, int tile, int use = Draw | Collide);
    // A wedge rising along the turned +z from `height` 0 to `height`, for ramps to jump.
    void Ramp(Vec3 centre, Vec3 size, float yaw, int tile, int use = Draw | Collide | Drive);
    void Cylinder(Vec3 base, float radius, float height, int segments, int tile, int use = Draw);
    // A low round crown (a tree) drawn only.
    void Blob(Vec3 centre, Vec3 radii, int tile);

    const CityAtlas& atlas() const { return atlas_; }
    const TriangleSoup& collision() const { return collide_; }
    // Hands over the collision triangles gathered so far (one block's), keeping the drawing.
    TriangleSoup TakeCollision() { return std::exchange(collide_, TriangleSoup{}); }
    const TriangleSoup& drivable() const { return drive_; }
    TriangleSoup& drivable() { return drive_; }
    bool empty() const { return indices_.empty() && collide_.indices.empty(); }
    std::shared_ptr<Mesh> TakeMesh(const char* name);

private:
    void Tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc, int tile, Vec3 normal);
    // Triangles (a, b, c) and (a, c, d) sharing their diagonal's two corners.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td, int tile, Vec3 normal);

    const CityAtlas& atlas_;
    std::vector<Vec3> vertices_, normals_;
    std::vector<Vec2> uv_;
    std::vector<std::uint32_t> indices_;
    TriangleSoup collide_, drive_;
};

} // namespace wc
