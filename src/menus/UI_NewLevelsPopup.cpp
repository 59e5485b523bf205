/*
 * Opens the unlock popup by enabling its canvas, then fills in the text and the picture. Each of
 * the three parts is optional and handled separately, so a missing one does not hold back the
 * others.
 */
#include "menus/UI_NewLevelsPopup.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/LevelGroupType.h"
#include "localization/Localization.h"
#include "menus/LocalizedFormat.h"

namespace Kestrune {

void UI_NewLevelsPopup::ShowPopup(const std::shared_ptr<LevelGroupType>& levelGroupType,
                                  const std::shared_ptr<engine::Asset>& banner) {
    if (canvas) canvas->SetEnabled(true);
    if (newGameModeText) {
        // Stays empty when no group is given, and the message is still formatted with it.
        std::string name;
        if (levelGroupType) {
            const Localization* table = Localization::instance();
            // The name falls back to groupName when there is no table or it has no entry for the
            // key.
            name = table ? (*table)[levelGroupType->localizedKey].value_or(levelGroupType->groupName)
                         : levelGroupType->groupName;
        }
        newGameModeText->text = LocalizedFormat(newGameModeUnlockedKey, name);
    }
    if (bannerImage && banner) {
        // The banner arrives as a general Asset, so its type is checked at run time; a null banner
        // is skipped above without a warning.
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(banner)) {
            bannerImage->sprite = sprite;
        } else {
            engine::Log::Warning("UI_NewLevelsPopup: the banner of '" +
                                 (levelGroupType ? levelGroupType->groupName : std::string("?")) +
                                 "' is not a sprite; the popup keeps its picture");
        }
    }
}

KESTRUNE_REGISTER_TYPE(UI_NewLevelsPopup, engine::Behaviour) {
    type.Field("canvas", &UI_NewLevelsPopup::canvas)
        .Field("newGameModeText", &UI_NewLevelsPopup::newGameModeText)
        .Field("newGameModeUnlockedKey", &UI_NewLevelsPopup::newGameModeUnlockedKey)
        .Field("bannerImage", &UI_NewLevelsPopup::bannerImage);
}

}  // namespace Kestrune
