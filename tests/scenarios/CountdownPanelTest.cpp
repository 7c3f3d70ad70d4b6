// The trailer tip on the touch overlay at the start of play: it counts its ten seconds down on its bar
// and takes itself off the screen.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenarios/BikeHarness.h"

namespace wc::test {
namespace {

TEST(CountdownPanel, TheTrailerTipCountsTenSecondsAndHides) {
    BikeRide ride(0);
    GameObject& tip = ride.hub->gameObject().transform().Find("TrailerTip")->gameObject();
    Text& seconds = *tip.transform().Find("TipSeconds")->gameObject().GetComponent<Text>();
    Image& bar = *tip.transform().Find("TipBar")->gameObject().GetComponent<Image>();
    ASSERT_TRUE(tip.activeSelf());
    EXPECT_EQ(seconds.text, "10s");
    ride.Seconds(5.5);
    EXPECT_EQ(seconds.text, "5s");
    EXPECT_NEAR(bar.fillAmount, 0.45f, 0.03f);
    EXPECT_NE(tip.transform().Find("TipText")->gameObject().GetComponent<Text>()->text, "5s") << "only the first text counts";
    ride.Seconds(4.3);
    EXPECT_TRUE(tip.activeSelf());
    ride.Seconds(0.5);
    EXPECT_FALSE(tip.activeSelf()) << "gone a little over ten seconds in";
    EXPECT_EQ(seconds.text, "0s");
}

} // namespace
} // namespace wc::test
