// The human model keeps a person's limits, so the wheelie tests cannot quietly become a robot's: the
// eyes see late and noisy, a thumb cannot flick faster than 0.1 s, and a touch reaches a button only
// through the event system, a frame after the finger lands.
#include <gtest/gtest.h>

#include <cmath>

#include "scenarios/BikeHarness.h"
#include "support/HumanThumbs.h"

namespace wc::test {
namespace {

TEST(HumanThumbs, TheEyesSeeTheRampLateAndNeverTheExactPitch) {
    LateEyes eyes(0.2, 4);
    LateEyes twin(0.2, 4);
    LateEyes other(0.2, 5);
    double spread = 0, lag = 0, rate = 0, rateSpread = 0;
    int samples = 0;
    bool twinsAgree = true, seedsDiffer = false;
    for (int i = 0; i < 600; ++i) {
        const float truth = -0.5f * static_cast<float>(i);  // 30 degrees a second
        eyes.Look(truth);
        twin.Look(truth);
        other.Look(truth);
        twinsAgree = twinsAgree && eyes.seen() == twin.seen();
        seedsDiffer = seedsDiffer || eyes.seen() != other.seen();
        if (i < 60) continue;
        const float late = -0.5f * static_cast<float>(i - 12);  // what was true 0.2 s ago
        spread += (eyes.seen() - late) * (eyes.seen() - late);
        lag += eyes.seen() - late;
        ++samples;
        rate += eyes.rate();
        rateSpread += (eyes.rate() + 30) * (eyes.rate() + 30);
    }
    EXPECT_TRUE(twinsAgree) << "the same seed sees the same";
    EXPECT_TRUE(seedsDiffer);
    EXPECT_NEAR(lag / samples, 0, 0.5) << "seen 0.2 s late, on average exactly";
    EXPECT_GT(std::sqrt(spread / samples), 1.0) << "the noise is still there after the fit";
    // The rate is judged from the line through what was seen: right on average, rough each time.
    EXPECT_NEAR(rate / samples, -30, 2);
    EXPECT_GT(std::sqrt(rateSpread / samples), 5);
}

TEST(HumanThumbs, AThumbHoldsEveryPressAndReleaseATenthOfASecond) {
    Thumb thumb;
    EXPECT_TRUE(thumb.Want(true, 0));
    EXPECT_FALSE(thumb.Want(false, 0.05));
    EXPECT_TRUE(thumb.down());
    EXPECT_TRUE(thumb.Want(false, 0.1));
    EXPECT_FALSE(thumb.Want(true, 0.17));
    EXPECT_TRUE(thumb.Want(true, 0.2));
}

TEST(HumanThumbs, ATouchReachesTheButtonThroughTheEventSystem) {
    for (Hands hands : {Hands::Touch, Hands::Keys}) {
        BikeRide ride(0, true);
        ride.MountAndStart();
        HumanThumbs thumbs(0.2, 1, hands);
        thumbs.Hold(*ride.hub, true, false, ride.now());
        EXPECT_FALSE(ride.hub->forward->isPressed) << "nothing is pressed before the frame runs";
        ride.Frames(1);
        EXPECT_TRUE(ride.hub->forward->isPressed);
        thumbs.Hold(*ride.hub, false, false, ride.now());
        EXPECT_TRUE(ride.hub->forward->isPressed) << "the thumb is still inside its tenth of a second";
        ride.Seconds(0.1);
        thumbs.Hold(*ride.hub, false, false, ride.now());
        ride.Frames(1);
        EXPECT_FALSE(ride.hub->forward->isPressed);
    }
}

} // namespace
} // namespace wc::test
