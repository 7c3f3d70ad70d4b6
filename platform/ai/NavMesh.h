#pragma once
// The road network the vehicle AI and the minimap route plan on: a navigation mesh built from the
// triangles of the drivable surfaces when a scene is built, one per scene. Queries snap their ends to
// the nearest polygon, so a rider on the pavement still gets a route from the kerb beside him.
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/math/Vec3.h"

namespace wc {

struct NavMeshSettings {
    float cellSize = 0.6f;       // horizontal voxel side, metres
    float cellHeight = 0.2f;
    float agentRadius = 1.2f;    // how far the mesh keeps from walls: half a car's width and a margin
    float agentHeight = 1.6f;
    float agentMaxClimb = 0.35f;
    float agentMaxSlope = 30;    // degrees
};

class NavMesh final : public SceneSystem {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Triangles wound with their front up (Cross(b - a, c - a) pointing up). False, with an error in the
    // log, when the geometry gives no mesh.
    bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const NavMeshSettings& settings);
    bool ready() const;

    // The corners of the shortest route along the mesh, from `from` (first corner) to `to` (last
    // corner), both snapped onto the mesh within `snap` metres. False when either end is off the mesh
    // or nothing joins them.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snap = 30) const;
    // The point of the mesh nearest to `p` within `snap` metres.
    bool NearestPoint(Vec3 p, Vec3& out, float snap = 30) const;
    int polygonCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace wc
