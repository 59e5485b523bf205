#pragma once

#include <string>

namespace Kestrune {

// One day of the daily-reward calendar, before doubling.
struct DailyReward {
    int coins = 0;
    int tokens = 0;
    std::string heroKey;  // heroNameKey of the hero given; empty for none
};

}  // namespace Kestrune
