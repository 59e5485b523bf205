/*
 * Pins the time steps that HeroUnlockSpin::Intervals gives for a number of heroes: an even run,
 * then a slowdown, with a lone hero as the special case.
 */
#include "menus/HeroUnlockSpin.h"

#include <gtest/gtest.h>

#include <numeric>

using Kestrune::HeroUnlockSpin;

TEST(HeroUnlockSpin, FifteenFastStepsThenElevenSlowerOnesAndASingleHeroOnce) {
    const std::vector<float> two = HeroUnlockSpin::Intervals(2);
    ASSERT_EQ(two.size(), 26u);
    for (size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(two[i], 0.1f) << i;
    for (size_t i = 15; i < two.size(); ++i) EXPECT_FLOAT_EQ(two[i], two[i - 1] * 1.15f) << i;
    // Eleven growths by 1.15 take 0.1 to about 0.465; the even part adds 1.5 s and the slowdown
    // about 2.8 s.
    EXPECT_NEAR(two.back(), 0.465f, 1e-3f);
    EXPECT_NEAR(std::accumulate(two.begin(), two.end(), 0.0f), 4.3f, 0.01f);
    EXPECT_EQ(HeroUnlockSpin::Intervals(5), two);  // the count only matters for one

    EXPECT_EQ(HeroUnlockSpin::Intervals(1), std::vector<float>{0.1f});
}
