#pragma once
// How the vehicle AI turns a route into a car's three inputs, as a pure function of the car's state:
// aim at a point some way down the route (further the faster it goes), hold a speed that lets it brake
// down for the next corner and stop at the end, and hold still at the destination.
#include <cstddef>
#include <vector>

#include "platform/math/Vec3.h"

namespace wc {

struct VehicleTuning {
    float maxSpeed = 20;          // m/s on a straight
    float cornerSpeed = 6.5f;     // m/s through a right-angle corner
    float braking = 5;            // m/s² the car is assumed to brake at when planning for a corner
    float lookAhead = 6;          // metres of route ahead aimed at when standing
    float lookAheadPerSpeed = 0.55f;  // and this many more per m/s
    float maxSteerAngle = 30;     // degrees of turn that is full steering input
    float throttleGain = 0.35f;   // input per m/s of speed missing
    float arriveDistance = 4;     // metres from the destination that count as arrived
};

struct VehiclePose {
    Vec3 position;
    Vec3 forward;   // unit, the car's +z
    Vec3 right;     // unit, the car's +x
    float forwardSpeed = 0;  // m/s along forward (negative when rolling back)
};

struct VehicleInputs {
    float acceleration = 0;
    float steering = 0;
    float handbrake = 0;
    bool arrived = false;
};

// `next` is the index of the route corner being driven to; it moves on as corners are passed.
VehicleInputs SteerAlong(const std::vector<Vec3>& route, std::size_t& next, const VehiclePose& car, const VehicleTuning& tuning);

} // namespace wc
