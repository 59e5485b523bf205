/*
 * Fills one panel with a button per level of a sub-group's range and works out how tall the panel
 * must be to hold them. LoadButtons hides the buttons it already has, then walks the range,
 * reusing the button in each slot or instantiating the prefab, and hands each one its level, name
 * and the player's progress. It counts the buttons it sets up, and RequiredHeight turns that count
 * into rows, so ask for the height after the fill.
 */
#include "menus/LevelSubGroupGrid.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelOrder.h"
#include "flow/LevelSubGroupData.h"
#include "menus/LevelButton.h"

namespace Kestrune {

void LevelSubGroupGrid::LoadButtons(std::shared_ptr<LevelGroupType> levelGroup) {
    if (!levelSubGroupData || !levelGroup) return;
    // Both ends belong to the range: startLevel 11 and endLevel 20 give 20 - 11 + 1 = 10 buttons.
    const int count = levelSubGroupData->endLevel - levelSubGroupData->startLevel + 1;
    if (count <= 0) return;  // a broken range keeps what the panel showed
    if (!levelButtonPrefab) {
        engine::Log::Warning("LevelSubGroupGrid on '" + gameObject()->Name() + "' has no levelButtonPrefab");
        return;
    }

    // Hiding them all first is what keeps surplus buttons out of sight when this range is shorter
    // than the last one; the loop below switches back on just the slots it needs.
    for (auto& button : _levelButtons) {
        if (button) button->gameObject()->SetActive(false);
    }
    const int current = levelGroup->GetCurrentLevel();
    const int lastPlayed = engine::PreferenceStore::Current().GetInt(
        GameManager::LAST_PLAYED_KEY_PREFIX + levelGroup->groupName, 0);
    engine::GameObject* parent = contentTransform ? contentTransform->gameObject() : gameObject();

    _activeButtons = 0;
    for (int k = 0; k < count; ++k) {
        LevelButton* button = nullptr;
        // An empty reference in an existing slot is replaced in place rather than appended, so
        // slot k keeps standing for the k-th level of the range.
        if (k < static_cast<int>(_levelButtons.size()) && _levelButtons[static_cast<size_t>(k)]) {
            button = _levelButtons[static_cast<size_t>(k)].Get();
            button->gameObject()->SetActive(true);
        } else {
            engine::GameObject* object = engine::Instantiate(*levelButtonPrefab, parent);
            button = object ? object->GetComponent<LevelButton>() : nullptr;
            if (!button) {
                engine::Log::Error("LevelSubGroupGrid: '" + levelButtonPrefab->ResourcePath() +
                                   "' has no LevelButton on its root");
                if (object) engine::GameObject::Destroy(object);
                // Buttons set up before the failure stay active and counted, so the height still
                // fits what is shown.
                return;
            }
            if (k < static_cast<int>(_levelButtons.size())) {
                _levelButtons[static_cast<size_t>(k)] = engine::Ref<LevelButton>(button);
            } else {
                _levelButtons.emplace_back(button);
            }
        }
        const int level = levelSubGroupData->startLevel + k;
        button->gameObject()->SetName("Level" + std::to_string(level));
        // Levels count from 1 but the name lookup counts from 0: level 11 asks for index 10. With
        // no name found, the button is still set up, with an empty one.
        std::string levelName = LevelOrder::GetLevelName(levelGroup->groupName, level - 1).value_or("");
        button->SetLevel(level, levelGroup, std::move(levelName), levelSubGroupData, current, lastPlayed,
                         delayedLoadLevelTime);
        ++_activeButtons;
    }
}

float LevelSubGroupGrid::RequiredHeight() const {
    engine::RectTransform* grid = contentTransform.Get();
    auto* layout = grid ? grid->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    if (!layout) return bottomMargin;
    // A layout not fixed by column count is measured as five columns. The floor of 1 keeps the
    // division below from dividing by zero.
    const int columns = layout->constraint == engine::GridLayoutGroup::Constraint::FixedColumnCount
                            ? std::max(1, layout->constraintCount)
                            : 5;
    // Rounds up, so a part-filled row counts in full: 12 buttons in 5 columns give (12 + 4) / 5 =
    // 3 rows.
    const int rows = (_activeButtons + columns - 1) / columns;
    // Three rows have two gaps between them; with no rows the max stops a gap from being
    // subtracted.
    const float gridHeight = layout->padding.top + layout->padding.bottom + rows * layout->cellSize.y +
                             std::max(0, rows - 1) * layout->spacing.y;
    return grid->anchoredPosition.y + gridHeight + bottomMargin;
}

KESTRUNE_REGISTER_TYPE(LevelSubGroupGrid, engine::Behaviour) {
    type.Field("levelSubGroupData", &LevelSubGroupGrid::levelSubGroupData)
        .Field("levelButtonPrefab", &LevelSubGroupGrid::levelButtonPrefab)
        .Field("contentTransform", &LevelSubGroupGrid::contentTransform)
        .Field("backgroundImage", &LevelSubGroupGrid::backgroundImage)
        .Field("delayedLoadLevelTime", &LevelSubGroupGrid::delayedLoadLevelTime)
        .Field("bottomMargin", &LevelSubGroupGrid::bottomMargin);
}

}  // namespace Kestrune
