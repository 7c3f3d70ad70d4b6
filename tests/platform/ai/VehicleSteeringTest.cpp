/*
 * Checks steering along a route and the clipping of minimap shapes, both as plain calls without a
 * scene. Steering cases place a car on a route and bound the throttle, wheel and handbrake that
 * come back, as exact values would tie the test to the tuning. Clipping cases compare a shape's
 * extent with a square window.
 */
#include <gtest/gtest.h>

#include "platform/ai/Minimap.h"
#include "platform/ai/VehicleSteering.h"

namespace wc {
namespace {

VehiclePose Car(Vec3 at, float speed, Vec3 forward = {0, 0, 1}) {
    // Turns forward a quarter to the right on the level: (0, 0, 1) gives (1, 0, 0), and (1, 0, 0)
    // gives (0, 0, -1). It expects a level forward of length 1.
    const Vec3 right{forward.z, 0, -forward.x};
    return VehiclePose{at, forward, right, speed};
}

// A car on a route and the inclusive ranges its inputs must fall in; arrived means the handbrake
// is on.
struct SteerCase {
    const char* what;
    std::vector<Vec3> route;
    VehiclePose car;
    float minAcceleration, maxAcceleration;
    float minSteering, maxSteering;
    bool arrived;
};

TEST(VehicleSteering, TurnsARouteIntoThrottleSteeringAndBrakes) {
    const std::vector<Vec3> straight = {{0, 0, 0}, {0, 0, 300}};
    // The second leg runs toward +x, the right-hand side of a car facing +z, so positive steering
    // is a right turn.
    const std::vector<Vec3> rightTurn = {{0, 0, 0}, {0, 0, 40}, {60, 0, 40}};
    const SteerCase cases[] = {
        {"a long straight from rest: full throttle, wheel straight", straight, Car({0, 0, 0}, 0), 0.99f, 1, -0.01f, 0.01f, false},
        {"flat out at 20 m/s on it: holds", straight, Car({0, 0, 50}, 20), -0.05f, 0.05f, -0.01f, 0.01f, false},
        {"a right angle 15 m ahead at 18 m/s: brakes", rightTurn, Car({0, 0, 25}, 18), -1, -0.3f, -0.2f, 1, false},
        {"in the corner: steers right", rightTurn, Car({0, 0, 38}, 6), -1, 1, 0.3f, 1, false},
        {"the route behind: full lock, slowly", straight, Car({0, 0, 10}, 0, {0, 0, -1}), 0, 1, 0.99f, 1, false},
        {"at the end: handbrake", straight, Car({0, 0, 298}, 1), -1, 0, -1, 1, true},
        {"no route: handbrake, no throttle", {}, Car({0, 0, 0}, 0), 0, 0, 0, 0, true},
    };
    VehicleTuning tuning;
    for (const SteerCase& c : cases) {
        // SteerAlong moves this index forward, so each case starts again from 0.
        std::size_t next = 0;
        const VehicleInputs in = SteerAlong(c.route, next, c.car, tuning);
        EXPECT_GE(in.acceleration, c.minAcceleration) << c.what;
        EXPECT_LE(in.acceleration, c.maxAcceleration) << c.what;
        EXPECT_GE(in.steering, c.minSteering) << c.what;
        EXPECT_LE(in.steering, c.maxSteering) << c.what;
        if (c.arrived) EXPECT_GT(in.handbrake, 0) << c.what;
        else EXPECT_EQ(in.handbrake, 0) << c.what;
    }
}

TEST(VehicleSteering, MovesOnPastCornersItHasReached) {
    const std::vector<Vec3> route = {{0, 0, 0}, {0, 0, 40}, {60, 0, 40}, {60, 0, 100}};
    std::size_t next = 0;
    SteerAlong(route, next, Car({30, 0, 40}, 8, {1, 0, 0}), VehicleTuning{});
    // A single call goes from 0 to 2, past both (0, 0, 0) and (0, 0, 40), and leaves (60, 0, 40)
    // as the aim.
    EXPECT_EQ(next, 2u) << "half way along the second leg, the first corner is behind";
}

TEST(MinimapClip, KeepsThePartOfAShapeInsideTheWindow) {
    const std::vector<Vec2> window = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const auto inside = Minimap::Clip({{2, 2}, {2, 4}, {4, 4}, {4, 2}}, window);
    EXPECT_EQ(inside.size(), 4u);
    // The square spans x 5 to 15 and y -5 to 5, so x 5 to 10 and y 0 to 5 remain. Only the extent
    // is checked, as the order of the corners may vary.
    const auto half = Minimap::Clip({{5, -5}, {5, 5}, {15, 5}, {15, -5}}, window);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
    for (Vec2 p : half) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y);
    EXPECT_FLOAT_EQ(minX, 5);
    EXPECT_FLOAT_EQ(maxX, 10);
    EXPECT_FLOAT_EQ(minY, 0);
    EXPECT_TRUE(Minimap::Clip({{20, 20}, {20, 30}, {30, 30}}, window).empty());
}

} // namespace
} // namespace wc
