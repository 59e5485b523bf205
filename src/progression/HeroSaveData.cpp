/*
 * Stores one integer per hero under the key plus a suffix; changes stay in memory until Save.
 */
#include "progression/HeroSaveData.h"

#include "progression/FileManager.h"
#include "services/AchievementManager.h"

namespace Kestrune {

HeroSaveData::HeroSaveData(const std::string& filename)
    : _fileName(filename), _saveFile(FileManager::GetSaveFile(filename)) {}

bool HeroSaveData::IsHeroUnlocked(const std::string& heroName) {
    return _saveFile->GetInt(heroName + UNLOCK_SUFFIX, 0) > 0;
}

void HeroSaveData::UnlockHero(const std::string& heroName) {
    const std::string key = heroName + UNLOCK_SUFFIX;
    // Has to come before SetInt: once the mark is 1, a first unlock looks like a repeat.
    if (_saveFile->GetInt(key, 0) == 0) AchievementManager::IncrementHeroCount();
    _saveFile->SetInt(key, 1);
}

}  // namespace Kestrune
