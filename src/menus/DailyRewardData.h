#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "menus/DailyReward.h"

namespace Kestrune {

class HeroButtonRuntimeSet;
class HeroType;

// The daily-reward calendar: a fixed sequence handed out one entry per
// calendar day on which the game is opened, the first on the second start.
// Missed days cost nothing and there is no wrap-around: once every entry is
// claimed no daily reward is offered again. Progress (the next index and the
// last claim's date) lives in the game settings.
class DailyRewardData : public engine::Asset {
public:
    std::vector<DailyReward> dailyRewards;  // entry i is the reward of day i + 1
    std::shared_ptr<HeroButtonRuntimeSet> heroButtonRuntimeSet;

    // Whether a reward is due today. The very first start records itself
    // (index 0, saved) and offers nothing.
    bool IsDailyRewardAvailable();
    // Hands out the due reward, coins and tokens doubled when asked; the hero
    // given, or null (also when nothing was due, and then nothing changed).
    std::shared_ptr<HeroType> ClaimRewardForDay(bool doubleReward);
    // The entry, or an empty reward outside the sequence.
    DailyReward GetRewardAtIndex(int index) const;
    int NextIndexNumber() const;
};

}  // namespace Kestrune
