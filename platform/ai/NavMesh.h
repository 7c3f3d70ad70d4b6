#pragma once
// The road network the vehicle AI and the minimap route plan on: a navigation mesh built from the
// triangles of the drivable surfaces when a scene is built, one per scene. The drivable faces are the
// mesh's polygons, less what stands on them; its routes keep a car's half-width from every wall and kerb.
// Queries snap their ends to the nearest point a car's middle may be, so a rider on the pavement still
// gets a route from the kerb beside him.
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/math/Vec3.h"

namespace wc {

struct NavMeshSettings {
    float agentRadius = 1.2f;    // how far routes keep from walls and kerbs: half a car's width and a margin
    float agentHeight = 1.6f;    // ground with less room above it than this (under a ramp, a parked car) is no road
    float agentMaxClimb = 0.35f; // the highest step between two faces a car drives across, and the tallest thing it drives onto
    float agentMaxSlope = 30;    // degrees: steeper faces are walls
};

class NavMesh final : public SceneSystem {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Triangles wound with their front up (Cross(b - a, c - a) pointing up). Steep faces are the walls of
    // things standing on the ground (their footprints are cut out of it), not ground. False, with an error
    // in the log, when the geometry gives no mesh.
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
