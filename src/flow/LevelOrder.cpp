/*
 * Looks up level names and counts in the one loaded catalogue, by group name and 0-based index. A
 * missing catalogue or unknown group is not an error: callers get null, no name or a count of 0.
 */
#include "flow/LevelOrder.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

const LevelOrder::LevelDataGroup* LevelOrder::GetLevelDataGroup(const std::string& groupName) {
    const LevelOrder* order = instance();
    if (!order) return nullptr;
    for (const auto& group : order->_levelDataGroup) {
        if (group.name == groupName) return &group;
    }
    return nullptr;
}

std::optional<std::string> LevelOrder::GetLevelName(const std::string& groupName, int collectionIndex) {
    const LevelDataGroup* group = GetLevelDataGroup(groupName);
    // With three levels, indices 0 to 2 pass. Negative ones must be refused here, because the cast
    // to size_t below would turn them into huge positions.
    if (!group || collectionIndex < 0 || collectionIndex >= static_cast<int>(group->levels.size()))
        return std::nullopt;
    return group->levels[static_cast<size_t>(collectionIndex)];
}

int LevelOrder::GetLevelCount(const std::string& groupName) {
    const LevelDataGroup* group = GetLevelDataGroup(groupName);
    return group ? static_cast<int>(group->levels.size()) : 0;
}

KESTRUNE_REGISTER_TYPE_AS(LevelOrder::LevelDataGroup, void, "LevelDataGroup") {
    type.Field("name", &LevelOrder::LevelDataGroup::name)
        .Field("levels", &LevelOrder::LevelDataGroup::levels);
}

KESTRUNE_REGISTER_TYPE(LevelOrder, engine::Asset) {
    type.Field("_levelDataGroup", &LevelOrder::_levelDataGroup);
}

}  // namespace Kestrune
