#include "platform/ai/VehicleSteering.h"

#include <algorithm>
#include <cmath>

namespace wc {
namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kCornerReach = 3.5f;  // metres from a corner at which it counts as passed

Vec3 Flat(Vec3 v) { return Vec3{v.x, 0, v.z}; }

float FlatDistance(Vec3 a, Vec3 b) { return Flat(a - b).magnitude(); }

// Degrees the route turns at corner k.
float TurnAt(const std::vector<Vec3>& route, std::size_t k) {
    if (k == 0 || k + 1 >= route.size()) return 0;
    const Vec3 in = Flat(route[k] - route[k - 1]), out = Flat(route[k + 1] - route[k]);
    if (in.magnitude() < 1e-3f || out.magnitude() < 1e-3f) return 0;
    return Vec3::Angle(in, out);
}

} // namespace

VehicleInputs SteerAlong(const std::vector<Vec3>& route, std::size_t& next, const VehiclePose& car, const VehicleTuning& t) {
    VehicleInputs in;
    if (route.empty()) {
        in.handbrake = 1;
        return in;
    }
    next = std::min(next, route.size() - 1);
    // Move on past corners already reached, or already behind the car on the way to the following one.
    while (next + 1 < route.size()) {
        const Vec3 toCorner = Flat(route[next] - car.position);
        const Vec3 leg = Flat(route[next + 1] - route[next]);
        if (toCorner.magnitude() < kCornerReach || Vec3::Dot(toCorner, leg) < 0) ++next;
        else break;
    }
    const Vec3 goal = route.back();
    float remaining = FlatDistance(car.position, route[next]);
    for (std::size_t k = next; k + 1 < route.size(); ++k) remaining += FlatDistance(route[k], route[k + 1]);
    if (remaining < t.arriveDistance || FlatDistance(car.position, goal) < t.arriveDistance) {
        in.arrived = true;
        in.handbrake = 1;
        in.acceleration = car.forwardSpeed > 0.5f ? -1.0f : 0.0f;
        return in;
    }

    // The aim point, `reach` metres down the route from the car.
    const float speed = std::max(0.0f, car.forwardSpeed);
    float reach = t.lookAhead + t.lookAheadPerSpeed * speed;
    Vec3 from = car.position, aim = route[next];
    for (std::size_t k = next; k < route.size(); ++k) {
        const float d = FlatDistance(from, route[k]);
        if (d >= reach || k + 1 == route.size()) {
            aim = d > 1e-3f ? from + (route[k] - from) * (std::min(reach, d) / d) : route[k];
            break;
        }
        reach -= d;
        from = route[k];
    }
    const Vec3 toAim = Flat(aim - car.position);
    const float angle = std::atan2(Vec3::Dot(toAim, car.right), Vec3::Dot(toAim, car.forward)) * kRadToDeg;
    in.steering = std::clamp(angle / t.maxSteerAngle, -1.0f, 1.0f);

    // The fastest speed from which every corner ahead, and the stop at the end, can still be braked for.
    float target = t.maxSpeed;
    float along = FlatDistance(car.position, route[next]);
    for (std::size_t k = next; k < route.size(); ++k) {
        if (k > next) along += FlatDistance(route[k - 1], route[k]);
        if (along > 120) break;
        float allowed = t.maxSpeed;
        if (k + 1 == route.size()) {
            allowed = 0;
        } else {
            const float turn = TurnAt(route, k);
            if (turn > 15) allowed = std::clamp(t.maxSpeed - (t.maxSpeed - t.cornerSpeed) * turn / 90, t.cornerSpeed * 0.6f, t.maxSpeed);
        }
        const float slack = std::max(0.0f, along - (k + 1 == route.size() ? t.arriveDistance : kCornerReach));
        target = std::min(target, std::sqrt(allowed * allowed + 2 * t.braking * slack));
    }
    // Pointing the wrong way: turn round slowly.
    if (std::fabs(angle) > 50) target = std::min(target, t.cornerSpeed * 0.7f);
    in.acceleration = std::clamp((target - car.forwardSpeed) * t.throttleGain, -1.0f, 1.0f);
    return in;
}

} // namespace wc
