/*
 * Ties each listed member of the level-theme structs to a string key through the type builder:
 * three plain structs with no base, and the asset that holds them, with engine::Asset as its base.
 */
#include "flow/LevelSubGroupData.h"

#include "engine/assets/TypeBuilder.h"
#include "flow/LevelGroupType.h"

namespace Kestrune {

KESTRUNE_REGISTER_TYPE(BackgroundType, void) {
    type.Field("image", &BackgroundType::image);
}
KESTRUNE_REGISTER_TYPE(LevelBlockType, void) {
    type.Field("resourceName", &LevelBlockType::resourceName);
}
KESTRUNE_REGISTER_TYPE(ZombieType, void) {
    type.Field("libraryKey", &ZombieType::libraryKey);
}

// A key is a plain string and the compiler checks only the member pointer beside it, so renaming a
// member leaves its key as it was.
KESTRUNE_REGISTER_TYPE(LevelSubGroupData, engine::Asset) {
    type.Field("UI_BoxColor", &LevelSubGroupData::UI_BoxColor)
        .Field("UI_SelectedBoxColor", &LevelSubGroupData::UI_SelectedBoxColor)
        .Field("UI_LockedBoxColor", &LevelSubGroupData::UI_LockedBoxColor)
        .Field("UI_OutlineColor", &LevelSubGroupData::UI_OutlineColor)
        .Field("UI_SelectedOutlineColor", &LevelSubGroupData::UI_SelectedOutlineColor)
        .Field("levelGroup", &LevelSubGroupData::levelGroup)
        .Field("startLevel", &LevelSubGroupData::startLevel)
        .Field("endLevel", &LevelSubGroupData::endLevel)
        .Field("backgroundType", &LevelSubGroupData::backgroundType)
        .Field("blockType", &LevelSubGroupData::blockType)
        .Field("zombieTypes", &LevelSubGroupData::zombieTypes);
}

}  // namespace Kestrune
