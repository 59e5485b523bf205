#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSubGroupData.h"

namespace Kestrune {

struct LevelGroup {
    std::shared_ptr<LevelGroupType> groupType;
    std::vector<std::shared_ptr<LevelSubGroupData>> subgroups;  // in level order
};

// The level groups in display order, with their sub-groups ("Levels/_LevelGroupManager").
class LevelGroupManager : public engine::Asset {
public:
    static constexpr const char* RESOURCE_PATH = "Levels/_LevelGroupManager";

    std::vector<LevelGroup> levelGroups;

    // The sub-group of level `levelIndex` (0-based) of the named group, or null.
    std::shared_ptr<LevelSubGroupData> FindLevelSubGroupData(const std::string& levelGroup,
                                                             int levelIndex) const;
    int GetTotalStarCount() const;
    // A group opens once the stars over all groups reach its threshold.
    bool IsGroupUnlocked(const LevelGroupType& group) const {
        return GetTotalStarCount() >= group.starsToUnlock;
    }
};

}  // namespace Kestrune
