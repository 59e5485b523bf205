#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace Kestrune {

class LevelGroupType;
class LevelSubGroupData;

// The game's top-level flow. For now it keeps the identity of the level being
// played, which the level rules, analytics and the win screen read; it always
// describes the last level that was loaded and is not cleared on unload, so
// replaying and moving on work from it alone.
class GameManager : public engine::Behaviour {
public:
    static int CurrentLevelNumber() { return _currentLevelNumber; }
    static const std::shared_ptr<LevelGroupType>& CurrentLevelGroup() { return _currentLevelGroup; }
    static const std::string& CurrentLevelName() { return _currentLevelName; }
    static const std::shared_ptr<LevelSubGroupData>& CurrentLevelSubGroup() { return _levelSubGroupData; }
    // Group name + "_" + level number ("Balloon_12"): the name analytics knows a level by.
    static std::string CurrentAnalyticsLevelName();

    // Records the level that has just been loaded.
    static void SetCurrentLevel(std::shared_ptr<LevelGroupType> group, std::string levelName, int levelNumber,
                                std::shared_ptr<LevelSubGroupData> subGroup);

private:
    static inline std::shared_ptr<LevelGroupType> _currentLevelGroup;
    static inline std::string _currentLevelName;
    static inline std::shared_ptr<LevelSubGroupData> _levelSubGroupData;
    static inline int _currentLevelNumber = 0;
};

}  // namespace Kestrune
