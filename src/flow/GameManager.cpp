#include "flow/GameManager.h"

#include "engine/assets/TypeBuilder.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSubGroupData.h"

namespace Kestrune {

std::string GameManager::CurrentAnalyticsLevelName() {
    return (_currentLevelGroup ? _currentLevelGroup->groupName : std::string()) + "_" +
           std::to_string(_currentLevelNumber);
}

void GameManager::SetCurrentLevel(std::shared_ptr<LevelGroupType> group, std::string levelName,
                                  int levelNumber, std::shared_ptr<LevelSubGroupData> subGroup) {
    _currentLevelGroup = std::move(group);
    _currentLevelName = std::move(levelName);
    _currentLevelNumber = levelNumber;
    _levelSubGroupData = std::move(subGroup);
}

KESTRUNE_REGISTER_TYPE(GameManager, engine::Behaviour) {}

}  // namespace Kestrune
