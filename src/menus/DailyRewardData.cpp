/*
 * Decides whether a day of the reward calendar is due and pays it out. The calendar entries are
 * asset data, while progress is kept in GameSettings as the next index and the date of the last
 * claim. ClaimRewardForDay repeats the availability check itself, pays coins, tokens and hero, and
 * only then moves the index and date on and saves. Heroes are unlocked through their cell in the
 * hero grid when there is one, otherwise directly in the roster.
 */
#include "menus/DailyRewardData.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "menus/HeroButton.h"
#include "menus/HeroButtonRuntimeItem.h"
#include "menus/HeroButtonRuntimeSet.h"
#include "progression/GameSettings.h"
#include "progression/HeroList.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

bool DailyRewardData::IsDailyRewardAvailable() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) return false;
    const int i = settings->dailyRewardIndex;
    // The index counts claimed days, so with 7 entries it reaches 7 after the last claim and this
    // returns false from then on.
    if (i >= static_cast<int>(dailyRewards.size())) return false;
    // A negative index moves one step towards 0 and is saved, so this query can change the
    // settings: -1 becomes 0 and the call still answers false.
    if (i < 0) {
        settings->dailyRewardIndex = i + 1;
        settings->Save();
        return false;
    }
    const engine::LocalDate today = engine::Clock::Current().Today();
    // The comparison is with the date stored by the last claim, so once a day's reward is claimed,
    // asking again that day gives false.
    return GameSettings::IsLaterThan(today.year, today.month, today.day, settings->dailyRewardYear,
                                     settings->dailyRewardMonth, settings->dailyRewardDay);
}

DailyReward DailyRewardData::GetRewardAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(dailyRewards.size())) return {};
    return dailyRewards[static_cast<size_t>(index)];
}

// Serves both as the index to store after a claim and as the number of the day now due, since
// entry i is day i + 1: index 3 gives 4. Without settings it is 0.
int DailyRewardData::NextIndexNumber() const {
    const GameSettings* settings = GameSettings::Instance();
    return settings ? settings->dailyRewardIndex + 1 : 0;
}

std::shared_ptr<HeroType> DailyRewardData::ClaimRewardForDay(bool doubleReward) {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) return nullptr;
    const std::string starLevel = std::to_string(settings->StarLevelForAnalytics());
    // One id is shared by the coin, token and hero events of this claim, which ties them together
    // in the analytics.
    const std::string transactionId =
        "DailyReward_" + starLevel + "_" + GameAnalyticsEventManager::RandomPart8();
    if (!IsDailyRewardAvailable()) return nullptr;

    using Currency = GameAnalyticsEventManager::CurrencyType;
    // Read before the index moves on below; afterwards the same call would return the next day's
    // entry.
    const DailyReward reward = GetRewardAtIndex(settings->dailyRewardIndex);
    const int multiplier = doubleReward ? 2 : 1;
    // Analytics hears the calendar's amounts; the player gets them doubled.
    if (reward.coins > 0) {
        settings->IncrementCoins(reward.coins * multiplier, false);
        GameAnalyticsEventManager::AcquireItem(Currency::Soft, "DailyReward",
                                               static_cast<float>(reward.coins), "Coin", "Currency",
                                               starLevel, transactionId);
    }
    if (reward.tokens > 0) {
        settings->IncrementTokens(reward.tokens * multiplier);
        GameAnalyticsEventManager::AcquireItem(Currency::Soft, "DailyReward",
                                               static_cast<float>(reward.tokens), "Token", "Currency",
                                               starLevel, transactionId);
    }
    std::shared_ptr<HeroType> hero;
    if (!reward.heroKey.empty()) {
        hero = settings->heroList ? settings->heroList->GetHeroByKey(reward.heroKey) : nullptr;
        // An unknown hero key is logged but does not stop the claim: coins and tokens are already
        // paid, and the day still counts as used, so a bad entry cannot block the calendar.
        if (!hero) {
            engine::Log::Error("Daily reward " + std::to_string(settings->dailyRewardIndex + 1) +
                               " names the hero '" + reward.heroKey + "', which the roster does not have");
        } else {
            bool unlockedByCell = false;
            if (heroButtonRuntimeSet) {
                // Iterates over a copy, so a cell that joins or leaves the set during an unlock
                // cannot invalidate the loop.
                const std::vector<HeroButtonRuntimeItem*> items = heroButtonRuntimeSet->Items;
                for (HeroButtonRuntimeItem* item : items) {
                    if (!item->button || item->button->hero != hero) continue;
                    // The cell is redrawn as owned, but the player's current hero stays as it was.
                    item->button->UnlockHero(false, true);
                    unlockedByCell = true;
                }
            }
            // No hero screen to take it (a tool, a broken template): the roster
            // unlocks it all the same, so the day's hero is never lost.
            if (!unlockedByCell) settings->heroList->UnlockHero(*hero);
            GameAnalyticsEventManager::AcquireItem(Currency::Soft, "DailyReward", 1, hero->heroNameKey,
                                                   "Item", starLevel, transactionId);
        }
    }
    // Moved on only after the payout, because the lookup and the error message above need the old
    // index. The single Save below then stores index and date together.
    settings->dailyRewardIndex = NextIndexNumber();
    const engine::LocalDate today = engine::Clock::Current().Today();
    settings->dailyRewardDay = today.day;
    settings->dailyRewardMonth = today.month;
    settings->dailyRewardYear = today.year;
    settings->Save();
    return hero;
}

KESTRUNE_REGISTER_TYPE(DailyReward, void) {
    type.Field("coins", &DailyReward::coins)
        .Field("tokens", &DailyReward::tokens)
        .Field("heroKey", &DailyReward::heroKey);
}
KESTRUNE_REGISTER_TYPE(DailyRewardData, engine::Asset) {
    type.Field("dailyRewards", &DailyRewardData::dailyRewards)
        .Field("heroButtonRuntimeSet", &DailyRewardData::heroButtonRuntimeSet);
}

}  // namespace Kestrune
