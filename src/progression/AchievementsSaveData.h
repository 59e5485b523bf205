#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "progression/SaveFile.h"

namespace Kestrune {

// The running counters behind the achievements ("achievements" file).
// Increments change memory only; Save writes them.
class AchievementsSaveData {
public:
    static constexpr const char* ZOMBIE_KILLS_KEY = "zombieKills";
    static constexpr const char* COINS_EARNED_KEY = "coinsEarned";
    static constexpr const char* DAYS_PLAYED_KEY = "daysPlayed";
    static constexpr const char* HERO_COUNT_KEY = "heroCount";

    explicit AchievementsSaveData(const std::string& filename);

    void IncrementZombieKills(int amount) { Add(ZOMBIE_KILLS_KEY, amount); }
    void IncrementCoinsEarned(int amount) { Add(COINS_EARNED_KEY, amount); }
    void IncrementDaysPlayed() { Add(DAYS_PLAYED_KEY, 1); }
    void IncrementHeroCount() { Add(HERO_COUNT_KEY, 1); }
    int GetZombieKillCount() { return _saveFile->GetInt(ZOMBIE_KILLS_KEY, 0); }
    int GetCoinsEarnedCount() { return _saveFile->GetInt(COINS_EARNED_KEY, 0); }
    int GetDaysPlayedCount() { return _saveFile->GetInt(DAYS_PLAYED_KEY, 0); }
    int GetHeroCount() { return _saveFile->GetInt(HERO_COUNT_KEY, 0); }
    void Save() { _saveFile->Save(); }

private:
    // Held at the 32-bit limit like the balances, never wrapped to a negative count.
    void Add(const char* key, int amount) {
        const int64_t sum = static_cast<int64_t>(_saveFile->GetInt(key, 0)) + amount;
        _saveFile->SetInt(key, static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
    }

    std::string _fileName;
    std::unique_ptr<SaveFile> _saveFile;
};

}  // namespace Kestrune
