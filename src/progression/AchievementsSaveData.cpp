/*
 * Opens the counters' save file through FileManager and owns it from then on.
 */
#include "progression/AchievementsSaveData.h"

#include "progression/FileManager.h"

namespace Kestrune {

AchievementsSaveData::AchievementsSaveData(const std::string& filename)
    : _fileName(filename), _saveFile(FileManager::GetSaveFile(filename)) {}

}  // namespace Kestrune
