#pragma once
// What a wheel's ray may meet during one step. A wheel casts its ray in every substep; walking the whole
// broadphase (thousands of static boxes in the city) and the whole tree of the street mesh for each of
// those rays cost most of a driving car's step. So, once a step, the wheel gathers what lies within
// reach of its ray for the step: the broadphase's settled objects near it, and of the static meshes among
// them the triangles near it. Each substep's ray then tests the moving solids near it and the gathered
// ones, in the order Bullet's own walk meets them and with Bullet's own tests, so it finds the same hit.
// A ray that leaves the gathered box asks the whole world.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <vector>

namespace wc::bullet {

struct WheelReach {
    struct Triangle {
        btVector3 vertices[3];
        int part = 0, index = 0;
    };
    struct Candidate {
        const btDbvtProxy* proxy = nullptr;
        bool mesh = false;  // a static mesh: its triangles near the ray are [first, last) of `triangles`
        int first = 0, last = 0;
        btTransform toMesh;  // a mesh's: the world into its frame, and its scale
        btVector3 scale;
    };
    bool valid = false;
    int car = -1;      // the world's list of moving solids near all of the car's wheels
    btVector3 lo, hi;  // every ray of the step inside this box meets nothing but what is gathered
    std::vector<Candidate> settled;
    std::vector<Triangle> triangles;
};

} // namespace wc::bullet
