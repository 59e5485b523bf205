#include "progression/SaveKeyCatalog.h"

#include <vector>

#include "progression/ObfuscatedSmFile.h"
#include "progression/TamberHash.h"

namespace Kestrune {

void SaveKeyCatalog::AddKey(std::unordered_map<std::string, std::string>& names, const std::string& key) {
    const std::string mask = ObfuscatedSmFile::MASK_SUFFIX;
    for (const std::string& k :
         {key, key + ObfuscatedSmFile::LOW_HALF_SUFFIX, key + ObfuscatedSmFile::HIGH_HALF_SUFFIX}) {
        names.emplace(TamberHash::GetHash(k), k);
        names.emplace(TamberHash::GetHash(k + mask), k + " (mask)");
    }
}

std::unordered_map<std::string, std::string> SaveKeyCatalog::HashedNames() {
    static const std::vector<std::string> KEYS = {
        // settings
        "appVersion", "SoundOnKey", "MusicOnKey", "VibrageOnKey", "CurrentHero", "CoinKey", "TokenKey",
        "dailyRewardIndex", "dailyRewardLastDay", "dailyRewardLastMonth", "dailyRewardLastYear",
        "VIPRewardLastDay", "VIPRewardLastMonth", "VIPRewardLastYear", "VIPCurrentLevel", "UseBloodFX",
        // level groups
        "LevelData",
        // achievement counters
        "zombieKills", "coinsEarned", "daysPlayed", "heroCount"};
    std::unordered_map<std::string, std::string> names;
    for (const auto& key : KEYS) AddKey(names, key);
    return names;
}

}  // namespace Kestrune
