/*
 * Counts game events in a local save object and, while the player is signed in, as increments at
 * the games service. Each public counter changes the local count first, then reports, and saves
 * last. The save object is static, opened on first use and shared by all callers.
 */
#include "services/AchievementManager.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/platform/GamesServiceClient.h"
#include "progression/AchievementsSaveData.h"
#include "services/Achievements.h"

namespace Kestrune {

// The object stays owned here; a pointer kept across Reset would dangle.
AchievementsSaveData* AchievementManager::GetSaveData() {
    if (!_saveData) _saveData = std::make_unique<AchievementsSaveData>("achievements");
    return _saveData.get();
}

void AchievementManager::Reset() {
    _saveData.reset();
}

void AchievementManager::IncrementAchievement(const char* achievement, int amount) {
    auto& service = engine::GamesServiceClient::Current();
    if (service.IsAuthenticated()) service.IncrementAchievement(achievement, amount);
}

void AchievementManager::IncrementAllZombieKills(int amount) {
    GetSaveData()->IncrementZombieKills(amount);
    // Each tier is a separate achievement on the service, so each is sent the full amount.
    IncrementAchievement(Achievements::DEAD_ZOMBIES_100, amount);
    IncrementAchievement(Achievements::DEAD_ZOMBIES_1000, amount);
    GetSaveData()->Save();
}

void AchievementManager::IncrementAllCoinsEarned(int amount) {
    GetSaveData()->IncrementCoinsEarned(amount);
    IncrementAchievement(Achievements::COIN_COLLECTOR_1000, amount);
    IncrementAchievement(Achievements::COIN_COLLECTOR_5000, amount);
    IncrementAchievement(Achievements::COIN_COLLECTOR_10000, amount);
    GetSaveData()->Save();
}

// Does not check whether today was already counted; the caller must call it once per day.
void AchievementManager::IncrementDaysPlayed() {
    GetSaveData()->IncrementDaysPlayed();
    for (const char* a :
         {Achievements::DAYS_PLAYED_3, Achievements::DAYS_PLAYED_7, Achievements::DAYS_PLAYED_30,
          Achievements::DAYS_PLAYED_60, Achievements::DAYS_PLAYED_100}) {
        IncrementAchievement(a, 1);
    }
    GetSaveData()->Save();
}

void AchievementManager::IncrementHeroCount() {
    GetSaveData()->IncrementHeroCount();
    IncrementAchievement(Achievements::HERO_COLLECTOR, 1);
    GetSaveData()->Save();
}

KESTRUNE_REGISTER_TYPE(AchievementManager, engine::Behaviour) {}

}  // namespace Kestrune
