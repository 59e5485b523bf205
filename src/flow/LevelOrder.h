#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/SingletonDataAsset.h"

namespace Kestrune {

// The ordered level template names of every group ("Levels/_LevelOrder").
class LevelOrder : public SingletonDataAsset<LevelOrder> {
public:
    static constexpr SingletonDataAssetPath singletonDataAssetPathAttribute{"Levels/_LevelOrder"};

    struct LevelDataGroup {
        std::string name;                 // the group's groupName
        std::vector<std::string> levels;  // entry i is level number i + 1, at "Levels/<name>/<entry>"
    };

    std::vector<LevelDataGroup> _levelDataGroup;

    // First group with this name (case-sensitive), or null.
    static const LevelDataGroup* GetLevelDataGroup(const std::string& groupName);
    // Entry `collectionIndex` (0-based) of the group; none for an unknown group or index.
    static std::optional<std::string> GetLevelName(const std::string& groupName, int collectionIndex);
    static int GetLevelCount(const std::string& groupName);

    void OnLoaded() override {}
};

}  // namespace Kestrune
