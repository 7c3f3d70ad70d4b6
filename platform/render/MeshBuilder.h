#pragma once
// Meshes made by code, centred on the origin, with normals and texture coordinates. Round shapes stand
// on the y axis. `uvPerMetre` > 0 maps textures in metres (a wall 10 m long repeats a 1-per-metre
// texture ten times) instead of once per face.
#include <memory>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace wc {

class Mesh;

class MeshBuilder {
public:
    static std::shared_ptr<Mesh> Box(Vec3 size, float uvPerMetre = 0);
    // Flat on the ground (normal up), `size` along x and z.
    static std::shared_ptr<Mesh> Plane(Vec2 size, float uvPerMetre = 0);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24, bool caps = true);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    // `height` is the whole length, the caps included.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 20, int capRings = 6);
    // A ring around the y axis (a tyre once turned onto its side).
    static std::shared_ptr<Mesh> Torus(float ringRadius, float tubeRadius, int ringSegments = 32, int tubeSegments = 12);
    // An outline in the x-y plane (any winding, concave allowed) pushed `depth` along z, with both
    // faces closed: frames, fuel tanks, fenders.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outline, float depth, bool caps = true);
    // A profile of (radius, height) points turned around the y axis: rims, lamps, helmets, exhausts.
    static std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int segments = 24);

    // Triangulates a simple polygon by ear clipping; returns index triples into `outline`, wound
    // counter-clockwise in the x-y plane (seen from +z with x right and y up).
    static std::vector<int> Triangulate(const std::vector<Vec2>& outline);
};

} // namespace wc
