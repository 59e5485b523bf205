/*
 * Finds the sub-group a level belongs to and adds up the stars of all groups, the sum that decides
 * which groups are open.
 */
#include "flow/LevelGroupManager.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

std::shared_ptr<LevelSubGroupData> LevelGroupManager::FindLevelSubGroupData(const std::string& levelGroup,
                                                                            int levelIndex) const {
    // Sub-groups store 1-based level numbers with both ends included: index 9 is level 10, which
    // matches a sub-group from 6 to 10 but not one from 11 to 15.
    const int number = levelIndex + 1;
    for (const auto& group : levelGroups) {
        if (!group.groupType || group.groupType->groupName != levelGroup) continue;
        for (const auto& sub : group.subgroups) {
            if (sub && sub->startLevel <= number && number <= sub->endLevel) return sub;
        }
    }
    return nullptr;
}

int LevelGroupManager::GetTotalStarCount() const {
    int total = 0;
    for (const auto& group : levelGroups) {
        if (group.groupType) total += group.groupType->GetEarnedStarCount();
    }
    return total;
}

KESTRUNE_REGISTER_TYPE(LevelGroup, void) {
    type.Field("groupType", &LevelGroup::groupType).Field("subgroups", &LevelGroup::subgroups);
}

KESTRUNE_REGISTER_TYPE(LevelGroupManager, engine::Asset) {
    type.Field("levelGroups", &LevelGroupManager::levelGroups);
}

}  // namespace Kestrune
