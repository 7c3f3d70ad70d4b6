// The phone's arithmetic and the stake field, case by case.
#include <gtest/gtest.h>

#include <map>

#include "Scripts/CellphoneRules.h"
#include "Scripts/CellphoneStake.h"
#include "Scripts/ConfigMenu.h"
#include "Scripts/GameManager.h"
#include "platform/core/Random.h"

namespace wc {
namespace {

// Exact halves go to the even neighbour: 10.5 falls to 10 while 11.5 rises to 12. The halves are
// exact in a float, so they are true ties; 10.49 and 10.51 check that ordinary rounding holds on
// either side.
TEST(CellphoneRules, TripPayRoundsHalvesToTheEvenMetre) {
    const std::pair<float, int> cases[] = {{10.5f, 10}, {11.5f, 12}, {10.49f, 10}, {10.51f, 11}, {0, 0}, {0.5f, 0}, {1.5f, 2}};
    for (auto [metres, pay] : cases) EXPECT_EQ(TripPayUnit(metres), pay) << metres;
}

// The limit is one past the last index that may be drawn, so 20 entries give 19 and indices 0 to
// 18. A single entry is the exception, as a limit of 0 would leave nothing to draw.
TEST(CellphoneRules, JobTextsNeverDrawTheLastEntryOfAList) {
    EXPECT_EQ(JobTextIndexLimit(1), 1) << "a list of one always gives its entry";
    EXPECT_EQ(JobTextIndexLimit(2), 1);
    EXPECT_EQ(JobTextIndexLimit(3), 2) << "of three names only the first two appear";
    EXPECT_EQ(JobTextIndexLimit(20), 19);
}

// Single digits are padded with a zero in both texts.
TEST(CellphoneRules, ClockAndScreenshotNamesUseTwentyFourHourTime) {
    EXPECT_EQ(PhoneClockText(LocalTime{2026, 1, 2, 7, 5, 9}), "07:05");
    EXPECT_EQ(PhoneClockText(LocalTime{2026, 1, 2, 23, 59, 0}), "23:59");
    EXPECT_EQ(ScreenshotFileName(LocalTime{2026, 3, 4, 21, 7, 8}), "Screenshot_2026-03-04_21-07-08.png");
}

// Checks both edges of each band: 1 to 30, 31 to 60 and 61 to 100.
TEST(CellphoneRules, TheDrawFavoursTheHighestMultiplier) {
    EXPECT_STREQ(BetLabelForRoll(1), "2X");
    EXPECT_STREQ(BetLabelForRoll(30), "2X");
    EXPECT_STREQ(BetLabelForRoll(31), "3X");
    EXPECT_STREQ(BetLabelForRoll(60), "3X");
    EXPECT_STREQ(BetLabelForRoll(61), "8X");
    EXPECT_STREQ(BetLabelForRoll(100), "8X");
    // Ten thousand draws with the game's own generator and a fixed seed come at 30 / 30 / 40 %.
    Random::Seed(2024);
    std::map<std::string, int> count;
    for (int i = 0; i < 10000; ++i) ++count[BetLabelForRoll(Random::Range(1, 101))];
    // Ten thousand draws divided by 100 give percent, so a tolerance of 1 allows 2900 to 3100 hits
    // here.
    EXPECT_NEAR(count["2X"] / 100.0, 30, 1);
    EXPECT_NEAR(count["3X"] / 100.0, 30, 1);
    EXPECT_NEAR(count["8X"] / 100.0, 40, 1);
}

// The pay-back is stake times multiplier plus stake: 100 at 8 gives 800 + 100.
TEST(CellphoneRules, AWinPaysBackTheStakeAndTheProductAndBigOnesBringTheAdvert) {
    EXPECT_EQ(BetPayBack(100, 8), 900);
    EXPECT_EQ(BetPayBack(100, 2), 300);
    EXPECT_EQ(BetMultiplier("2X"), 2);
    EXPECT_EQ(BetMultiplier("3X"), 3);
    EXPECT_EQ(BetMultiplier("8X"), 8);
    EXPECT_EQ(BetMultiplier("5X"), 0) << "a multiplier that can never be drawn";
    // 3998 + 2 reaches 4000 and 3997 + 2 stops at 3999, so the limit itself counts.
    EXPECT_TRUE(BetWinForcesAdvert(3998, 2)) << "the stake plus the multiplier, not their product";
    EXPECT_FALSE(BetWinForcesAdvert(3997, 2));
    // The sum would be 2147488000, above the largest int, and is held at that maximum.
    EXPECT_EQ(AddToBalance(2147483000, 5000), 2147483647) << "the balance never wraps";
    EXPECT_EQ(AddToBalance(100, -30), 70);
}

// Outer spaces and leading zeros are accepted; signs, inner spaces, fractions and digits other
// than 0 to 9 are not. 2147483647 is the last int that fits, and the twenty-digit case would
// overflow 64 bits as well.
TEST(CellphoneStake, OnlyWholePositiveAmountsInRangeAreStakes) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"100", 100},          {"007", 7},       {" 25 ", 25},          {"2147483647", 2147483647},
        {"", std::nullopt},    {"   ", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt},
        {"-5", std::nullopt},  {"+5", std::nullopt},  {"0", std::nullopt},   {"000", std::nullopt},
        {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt}, {"1.5", std::nullopt},
        {"1 000", std::nullopt}, {"١٢", std::nullopt}};
    for (const auto& [text, stake] : cases) EXPECT_EQ(ParseStake(text), stake) << "\"" << text << "\"";
}

// Settings 0, 1 and 2 have their own distance; 5, beyond them, gets the same 500 as 2.
TEST(ConfigMenuRules, ViewDistanceFarClip) {
    EXPECT_EQ(FarClipForRenderDistance(0), 200);
    EXPECT_EQ(FarClipForRenderDistance(1), 350);
    EXPECT_EQ(FarClipForRenderDistance(2), 500);
    EXPECT_EQ(FarClipForRenderDistance(5), 500);
}

} // namespace
} // namespace wc
