#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "progression/AchievementsSaveData.h"

namespace Kestrune {

// Keeps the achievement counters in the "achievements" file and reports
// increments to the games service while the player is signed in. Progress
// made while signed out is kept locally and never sent later.
class AchievementManager : public engine::Behaviour {
public:
    static void IncrementAllZombieKills(int amount);
    static void IncrementAllCoinsEarned(int amount);
    static void IncrementDaysPlayed();
    static void IncrementHeroCount();
    static AchievementsSaveData* GetSaveData();
    // Forgets the open counters file, so the next use opens it again (a new data folder, a test).
    static void Reset();

private:
    static void IncrementAchievement(const char* achievement, int amount);
    static inline std::unique_ptr<AchievementsSaveData> _saveData;
};

}  // namespace Kestrune
