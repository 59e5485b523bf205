/*
 * Raises an event carrying its level group when the entry is tapped, and switches on the object
 * that shows the entry as unlocked.
 */
#include "menus/UI_MainMenuVIPButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelGroupTypeEvent.h"

namespace Kestrune {

void UI_MainMenuVIPButton::Refresh() {
    // No condition is checked beyond the reference being set: each Refresh switches the object on
    // and nothing here switches it off.
    if (unlockedUI) unlockedUI->SetActive(true);
}

void UI_MainMenuVIPButton::ShowVIPLevels() {
    // Both references are needed, so nothing is raised if either is missing; the warning names the
    // object to set up.
    if (!levelGroupType || !showVIPLevelsEvent) {
        engine::Log::Warning("UI_MainMenuVIPButton on '" + gameObject()->Name() +
                             "' needs levelGroupType and showVIPLevelsEvent");
        return;
    }
    showVIPLevelsEvent->Raise(levelGroupType);
}

KESTRUNE_REGISTER_TYPE(UI_MainMenuVIPButton, engine::Behaviour) {
    type.Field("showVIPLevelsEvent", &UI_MainMenuVIPButton::showVIPLevelsEvent)
        .Field("levelGroupType", &UI_MainMenuVIPButton::levelGroupType)
        .Field("unlockedUI", &UI_MainMenuVIPButton::unlockedUI)
        .Method("Refresh", &UI_MainMenuVIPButton::Refresh)
        .Method("ShowVIPLevels", &UI_MainMenuVIPButton::ShowVIPLevels);
}

}  // namespace Kestrune
