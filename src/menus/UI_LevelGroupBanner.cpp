/*
 * Compares the manager's total star count with the group's threshold and pushes the result into
 * the banner's objects, image, text and button. The outcome is kept in _isLocked, which starts
 * true and which Play and OpenLevelSelect check before raising anything. Because of that,
 * UpdateLevelGroupBanner has to run with a group set before either of them can respond.
 */
#include "menus/UI_LevelGroupBanner.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelGroupTypeEvent.h"

namespace Kestrune {

void UI_LevelGroupBanner::Start() {
    UpdateLevelGroupBanner();
}

void UI_LevelGroupBanner::UpdateLevelGroupBanner() {
    if (!levelGroupType) return;
    // Without a manager the total counts as 0, so only a group with a threshold of 0 or less
    // opens.
    const int total = levelGroupManager ? levelGroupManager->GetTotalStarCount() : 0;
    // The threshold itself is enough: with starsToUnlock at 30, a total of 29 leaves the banner
    // locked and 30 opens it. Nothing here sets _isLocked back to true, so a later, lower total
    // skips both branches.
    if (total >= levelGroupType->starsToUnlock) {
        _isLocked = false;
        if (bannerImage) bannerImage->color = unlockedBackgroundColor;
    } else if (_isLocked) {
        if (starsNeededToUnlockText)
            starsNeededToUnlockText->SetText(std::to_string(levelGroupType->starsToUnlock));
        if (bannerImage) bannerImage->color = lockedBackgroundColor;
    }
    // Both lists are set on every update that has a group, whichever branch ran, so their initial
    // active state does not matter.
    for (auto& object : activeOnUnlocked) {
        if (object) object->SetActive(!_isLocked);
    }
    for (auto& object : activeOnLocked) {
        if (object) object->SetActive(_isLocked);
    }
    if (bannerButton) bannerButton->interactable = !_isLocked;
}

void UI_LevelGroupBanner::Play() {
    if (_isLocked || !levelGroupType || !playEvent) return;
    // A group without levels yet has nothing to play: its (empty) level select says so.
    if (levelGroupType->GetLevelCount() == 0) {
        OpenLevelSelect();
        return;
    }
    playEvent->Raise(levelGroupType);
}

void UI_LevelGroupBanner::OpenLevelSelect() {
    if (_isLocked || !levelGroupType || !levelSelectEvent) return;
    levelSelectEvent->Raise(levelGroupType);
}

KESTRUNE_REGISTER_TYPE(UI_LevelGroupBanner, engine::Behaviour) {
    type.Field("levelGroupType", &UI_LevelGroupBanner::levelGroupType)
        .Field("levelGroupManager", &UI_LevelGroupBanner::levelGroupManager)
        .Field("activeOnUnlocked", &UI_LevelGroupBanner::activeOnUnlocked)
        .Field("activeOnLocked", &UI_LevelGroupBanner::activeOnLocked)
        .Field("starsNeededToUnlockText", &UI_LevelGroupBanner::starsNeededToUnlockText)
        .Field("bannerImage", &UI_LevelGroupBanner::bannerImage)
        .Field("bannerButton", &UI_LevelGroupBanner::bannerButton)
        .Field("lockedBackgroundColor", &UI_LevelGroupBanner::lockedBackgroundColor)
        .Field("unlockedBackgroundColor", &UI_LevelGroupBanner::unlockedBackgroundColor)
        .Field("playEvent", &UI_LevelGroupBanner::playEvent)
        .Field("levelSelectEvent", &UI_LevelGroupBanner::levelSelectEvent)
        .Method("UpdateLevelGroupBanner", &UI_LevelGroupBanner::UpdateLevelGroupBanner)
        .Method("Play", &UI_LevelGroupBanner::Play)
        .Method("OpenLevelSelect", &UI_LevelGroupBanner::OpenLevelSelect);
}

}  // namespace Kestrune
