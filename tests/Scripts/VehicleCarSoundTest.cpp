/*
 * Checks the car-sound arithmetic on tables of speeds: the gear found for a speed feeds the pitch
 * calculation, while the volume target comes from a separate function.
 */
#include <gtest/gtest.h>

#include "Scripts/CarSound.h"

namespace wc {
namespace {

TEST(CarSoundArithmetic, GearsAreBandsOfThirtyWithTheDefaults) {
    struct Case {
        float kmh;
        int gear;
        float pitch;
    } cases[] = {
        {0, 1, 1}, {15, 1, 1.6f}, {29.9f, 1, 2.196f}, {30, 2, 1}, {45, 2, 1.6f},
        {60, 3, 1}, {90, 4, 1}, {150, 4, 2.2f}, {-5, 1, 1},
    };
    for (const Case& c : cases) {
        // 120 / 4 gives 30 km/h bands, and pitch climbs from 1 to 2.2 across each: 45 is halfway
        // through gear 2, so 1 + 0.5 × 1.2 = 1.6. Past the top band and below zero it is clamped.
        const int gear = CarSoundGear(c.kmh, 120, 4);
        EXPECT_EQ(gear, c.gear) << c.kmh;
        EXPECT_NEAR(CarSoundTargetPitch(c.kmh, 120, 4, gear), c.pitch, 1e-3f) << c.kmh;
    }
}

TEST(CarSoundArithmetic, VolumeFollowsThrottleOrSpeed) {
    struct Case {
        float kmh;
        bool held;
        float target;
        float rate;
    } cases[] = {{20, false, 0.5f, 4}, {60, false, 0.75f, 4}, {100, false, 1, 4}, {0, true, 1, 1.4f}, {200, true, 1, 1.4f}};
    for (const Case& c : cases) {
        // With the throttle released, 60 lies halfway between 20 and 100, so its target is halfway
        // from 0.5 to 1.
        const CarSoundVolume v = CarSoundVolumeTarget(c.kmh, c.held);
        EXPECT_FLOAT_EQ(v.target, c.target) << c.kmh;
        EXPECT_FLOAT_EQ(v.rate, c.rate) << c.kmh;
    }
}

} // namespace
} // namespace wc
