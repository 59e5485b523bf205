#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace Kestrune {

class LevelGroupType;

struct BackgroundType {
    std::string image;  // sprite resource path of the backdrop
};

struct LevelBlockType {
    std::string resourceName;  // tile set the levels are built with
};

struct ZombieType {
    std::string libraryKey;  // zombie look in the sprite library
};

// A run of levels of one group sharing a theme: colours of their level-select
// buttons, backdrop, tile set and zombie looks.
class LevelSubGroupData : public engine::Asset {
public:
    engine::Color UI_BoxColor;
    engine::Color UI_SelectedBoxColor;
    engine::Color UI_LockedBoxColor;
    engine::Color UI_OutlineColor;
    engine::Color UI_SelectedOutlineColor;
    std::shared_ptr<LevelGroupType> levelGroup;
    int startLevel = 1;  // 1-based, inclusive
    int endLevel = 1;    // 1-based, inclusive
    BackgroundType backgroundType;
    LevelBlockType blockType;
    std::vector<ZombieType> zombieTypes;
};

}  // namespace Kestrune
