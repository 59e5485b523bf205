/*
 * Builds a lookup from MD5 digests back to readable save keys. A digest cannot be reversed, so
 * HashedNames hashes a fixed list of known keys, passing each one through AddKey, which adds the
 * names derived from it. A record whose key is not covered by the list has no entry in the result.
 */
#include "progression/SaveKeyCatalog.h"

#include <vector>

#include "progression/AchievementsSaveData.h"
#include "progression/GameSettings.h"
#include "progression/LevelSaveData.h"
#include "progression/ObfuscatedSmFile.h"
#include "progression/TamberHash.h"

namespace Kestrune {

// One key gives six entries: the plain key, its low half and its high half, each with and without
// the mask suffix. They are added whether or not the game stores a 64-bit value under that key.
void SaveKeyCatalog::AddKey(std::unordered_map<std::string, std::string>& names, const std::string& key) {
    const std::string mask = ObfuscatedSmFile::MASK_SUFFIX;
    for (const std::string& k :
         {key, key + ObfuscatedSmFile::LOW_HALF_SUFFIX, key + ObfuscatedSmFile::HIGH_HALF_SUFFIX}) {
        // An entry that is already there stays as it is, so adding a key twice changes nothing.
        names.emplace(TamberHash::GetHash(k), k);
        names.emplace(TamberHash::GetHash(k + mask), k + " (mask)");
    }
}

std::unordered_map<std::string, std::string> SaveKeyCatalog::HashedNames() {
    using S = GameSettings;
    using A = AchievementsSaveData;
    // A newly stored key has to be added here too, or its records stay unnamed. The list is built
    // once, on the first call, but the map anew on every call.
    static const std::vector<std::string> KEYS = {S::APP_VERSION_KEY,
                                                  S::SOUND_ON_KEY,
                                                  S::MUSIC_ON_KEY,
                                                  S::VIBRATE_ON_KEY,
                                                  S::CURRENT_HERO,
                                                  S::COIN_KEY,
                                                  S::TOKEN_KEY,
                                                  S::DAILY_REWARD_INDEX_KEY,
                                                  S::DAILY_REWARD_LAST_DAY_KEY,
                                                  S::DAILY_REWARD_LAST_MONTH_KEY,
                                                  S::DAILY_REWARD_LAST_YEAR_KEY,
                                                  S::VIP_REWARD_LAST_DAY_KEY,
                                                  S::VIP_REWARD_LAST_MONTH_KEY,
                                                  S::VIP_REWARD_LAST_YEAR_KEY,
                                                  S::VIP_CURRENT_LEVEL,
                                                  S::USE_BLOOD_FX_KEY,
                                                  LevelSaveData::SAVE_KEY,
                                                  A::ZOMBIE_KILLS_KEY,
                                                  A::COINS_EARNED_KEY,
                                                  A::DAYS_PLAYED_KEY,
                                                  A::HERO_COUNT_KEY};
    std::unordered_map<std::string, std::string> names;
    for (const auto& key : KEYS) AddKey(names, key);
    return names;
}

}  // namespace Kestrune
