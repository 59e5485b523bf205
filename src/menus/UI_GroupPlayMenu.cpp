/*
 * Rebuilds a row of play buttons from the level group catalogue each time the menu is enabled.
 * Refresh first discards the old buttons, then creates one for each group that is unlocked and not
 * excluded by name, and records button and group side by side. A click passes its group to
 * PlayGroup, which hands it to the game manager, or just logs a warning when none is running.
 */
#include "menus/UI_GroupPlayMenu.h"

#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "flow/GameManager.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "localization/LocalizedText.h"

namespace Kestrune {

void UI_GroupPlayMenu::OnEnable() {
    Refresh();
}

void UI_GroupPlayMenu::Refresh() {
    for (auto& button : _buttons) {
        if (engine::GameObject* object = button.Get()) {
            // Off at once so the layout does not count it while it waits for the frame's end.
            object->SetActive(false);
            engine::GameObject::Destroy(object);
        }
    }
    _buttons.clear();
    // Both lists are emptied before the references are checked, so a menu that lacks its template
    // ends up empty rather than listing groups whose buttons are gone.
    _shown.clear();
    if (!levelGroupManager || !groupButtonTemplate) {
        engine::Log::Warning("'" + gameObject()->Name() + "': UI_GroupPlayMenu needs levelGroupManager and " +
                             "groupButtonTemplate");
        return;
    }
    engine::GameObject* parent = buttonParent ? buttonParent->gameObject() : gameObject();
    for (const LevelGroup& entry : levelGroupManager->levelGroups) {
        const std::shared_ptr<LevelGroupType>& group = entry.groupType;
        if (!group || !levelGroupManager->IsGroupUnlocked(*group)) continue;
        // "VIP" levels start only from their own level select, which this menu has not.
        if (group->groupName == LevelGroupType::VIP_GROUP_NAME) continue;
        engine::GameObject* object = engine::Instantiate(*groupButtonTemplate, parent);
        if (!object) continue;
        object->SetName("Play" + group->groupName);
        if (auto* label = object->GetComponentInChildren<LocalizedText>()) {
            // The key has to be set before SetText, which otherwise would still work from the
            // template's own key.
            label->key = group->localizedKey;
            label->SetText();
        }
        if (auto* button = object->GetComponent<engine::Button>()) {
            // The lambda holds its own shared pointer to the group, so the click does not depend
            // on the catalogue entry that the loop reference points into.
            button->onClick.AddListener([this, group] { PlayGroup(group); });
        }
        // Reached only for a created button, which keeps the two lists the same length and in the
        // same order.
        _buttons.emplace_back(object);
        _shown.push_back(group);
    }
}

void UI_GroupPlayMenu::PlayGroup(const std::shared_ptr<LevelGroupType>& group) {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        engine::Log::Warning("UI_GroupPlayMenu: no GameManager runs, so no level can be loaded");
        return;
    }
    manager->LoadNextLevelFromMainMenu(group);
}

KESTRUNE_REGISTER_TYPE(UI_GroupPlayMenu, engine::Behaviour) {
    type.Field("levelGroupManager", &UI_GroupPlayMenu::levelGroupManager)
        .Field("groupButtonTemplate", &UI_GroupPlayMenu::groupButtonTemplate)
        .Field("buttonParent", &UI_GroupPlayMenu::buttonParent)
        .Method("Refresh", &UI_GroupPlayMenu::Refresh);
}

}  // namespace Kestrune
