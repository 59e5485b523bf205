/*
 * Shows the sub-groups of one level group as a stacked, scrollable list of panels. SetGrid hides
 * the old panels, finds the group's entry in the manager, then reuses or instantiates a panel per
 * sub-group and fills it. StackPanels next places the panels and sizes the content, and
 * SetScrollPosition restores the saved offset. That order matters: a panel's height depends on its
 * filled buttons, and the scroll limit depends on the content's height.
 */
#include "menus/LevelSubGroupGridLoader.h"

#include <algorithm>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSubGroupData.h"
#include "menus/LevelSubGroupGrid.h"

namespace Kestrune {

// A null group leaves the current list as it is. The scroll position of the group being replaced
// is not saved here, so call SaveScrollPosition first if it is to be kept: afterwards both the key
// and the offset belong to the new group.
void LevelSubGroupGridLoader::SetGrid(std::shared_ptr<LevelGroupType> levelGroupType) {
    if (!levelGroupType) return;
    _currentLevelGroup = std::move(levelGroupType);

    for (auto it = _gridList.rbegin(); it != _gridList.rend(); ++it) {
        if (*it) (*it)->gameObject()->SetActive(false);
    }
    _activeGrids = 0;

    const LevelGroup* entry = nullptr;
    if (levelGroupManager) {
        for (const LevelGroup& group : levelGroupManager->levelGroups) {
            // Compares pointers, not names: another LevelGroupType object with the same groupName
            // does not match.
            if (group.groupType == _currentLevelGroup) {
                entry = &group;
                break;
            }
        }
    }
    // An unknown group is not an early return. It goes on with no sub-groups, so the old panels
    // stay hidden, the empty message appears and the content shrinks to the ad space.
    if (!entry) {
        engine::Log::Warning("Level select: '" + _currentLevelGroup->groupName +
                             "' is not a group of the level group manager");
    }
    engine::GameObject* parent = contentRectTransform ? contentRectTransform->gameObject() : gameObject();
    const size_t subGroups = entry ? entry->subgroups.size() : 0;
    for (size_t j = 0; j < subGroups; ++j) {
        const auto& subGroup = entry->subgroups[j];
        if (!subGroup) continue;
        LevelSubGroupGrid* grid = j < _gridList.size() ? _gridList[j].Get() : nullptr;
        if (grid) {
            grid->gameObject()->SetActive(true);
        } else {
            if (!levelSubGroupGridPrefab) {
                engine::Log::Error("Level select: no levelSubGroupGridPrefab to show '" +
                                   _currentLevelGroup->groupName + "'");
                // Leaves the loop rather than the method, so panels already filled are still
                // stacked and scrolled.
                break;
            }
            engine::GameObject* object = engine::Instantiate(*levelSubGroupGridPrefab, parent);
            grid = object ? object->GetComponent<LevelSubGroupGrid>() : nullptr;
            if (!grid) {
                engine::Log::Error("Level select: '" + levelSubGroupGridPrefab->ResourcePath() +
                                   "' has no LevelSubGroupGrid on its root");
                if (object) engine::GameObject::Destroy(object);
                break;
            }
            if (j < _gridList.size()) {
                _gridList[j] = engine::Ref<LevelSubGroupGrid>(grid);
            } else {
                _gridList.emplace_back(grid);
            }
        }
        grid->gameObject()->SetName("SubGroup" + std::to_string(j + 1));
        // LoadButtons reads its level range from this field, so it has to be set before the call;
        // a reused panel would otherwise fill itself with its previous range.
        grid->levelSubGroupData = subGroup;
        grid->LoadButtons(_currentLevelGroup);
        if (grid->backgroundImage && !subGroup->backgroundType.image.empty()) {
            if (engine::ResourceStore* store = engine::ResourceStore::Current()) {
                if (auto sprite = store->Load<engine::Sprite>(subGroup->backgroundType.image))
                    grid->backgroundImage->sprite = sprite;
            }
        }
        ++_activeGrids;
    }
    if (emptyMessage) emptyMessage->SetActive(_activeGrids == 0);
    // Stacking must come first, because SetScrollPosition clamps against the content height set
    // there.
    StackPanels();
    SetScrollPosition();
}

// Gives each panel an offset equal to the heights and gaps before it. With heights 300 and 200 and
// a spacing of 24, the panels sit at 0 and 324.
void LevelSubGroupGridLoader::StackPanels() {
    float y = 0;
    for (int i = 0; i < _activeGrids && i < static_cast<int>(_gridList.size()); ++i) {
        LevelSubGroupGrid* grid = _gridList[static_cast<size_t>(i)].Get();
        auto* rect = grid ? grid->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        // A panel without a rect takes neither height nor gap.
        if (!rect) continue;
        const float height = grid->RequiredHeight();
        // Horizontal anchors at 0 and 1 with a zero sizeDelta.x stretch the panel to its parent's
        // width. The vertical anchors coincide, so sizeDelta.y is the height itself.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 0};
        rect->pivot = {0.5f, 0};
        rect->anchoredPosition = {0, y};
        rect->sizeDelta = {0, height};
        y += height + panelSpacing;
    }
    if (contentRectTransform) {
        // Takes off the gap added after the last panel: the example above ends with y at 548,
        // which leaves 524. With no panels the result is 0 rather than a negative gap.
        const float panels = _activeGrids > 0 ? y - panelSpacing : 0;
        contentRectTransform->sizeDelta.y = panels + adSpaceOffset.Value();
    }
}

// Saving and restoring both build their key here, so the two cannot drift apart.
std::string LevelSubGroupGridLoader::ScrollKey() const {
    return (_currentLevelGroup ? _currentLevelGroup->groupName : std::string()) + SCROLL_KEY_SUFFIX;
}

// A view of 800 over content of 1324 gives -524; content shorter than the view gives 0. The result
// is never above 0, which SetScrollPosition needs for a valid clamp range.
float LevelSubGroupGridLoader::LowestScrollPosition() const {
    if (!contentRectTransform) return 0;
    engine::RectTransform* view = contentRectTransform->parentRect();
    const float viewHeight = view ? view->size().y : 0;
    return std::min(0.0f, viewHeight - contentRectTransform->size().y);
}

void LevelSubGroupGridLoader::SaveScrollPosition() {
    if (!_currentLevelGroup || !contentRectTransform) return;
    engine::PreferenceStore::Current().SetFloat(ScrollKey(), contentRectTransform->anchoredPosition.y);
}

void LevelSubGroupGridLoader::SetScrollPosition() {
    if (!_currentLevelGroup || !contentRectTransform) return;
    // A group with nothing stored starts at 0. With a lowest position of -524, a stored -900
    // becomes -524 and a stored 30 becomes 0.
    const float stored = engine::PreferenceStore::Current().GetFloat(ScrollKey(), 0.0f);
    // A group that has shrunk since (or a hand-edited store) must not leave the list scrolled off its end.
    contentRectTransform->anchoredPosition.y = std::clamp(stored, LowestScrollPosition(), 0.0f);
    // Stops a scroll still under way from carrying the content off the position just restored.
    if (scrollRect) scrollRect->StopMovement();
}

KESTRUNE_REGISTER_TYPE(LevelSubGroupGridLoader, engine::Behaviour) {
    type.Field("levelGroupManager", &LevelSubGroupGridLoader::levelGroupManager)
        .Field("levelSubGroupGridPrefab", &LevelSubGroupGridLoader::levelSubGroupGridPrefab)
        .Field("contentRectTransform", &LevelSubGroupGridLoader::contentRectTransform)
        .Field("adSpaceOffset", &LevelSubGroupGridLoader::adSpaceOffset)
        .Field("scrollRect", &LevelSubGroupGridLoader::scrollRect)
        .Field("emptyMessage", &LevelSubGroupGridLoader::emptyMessage)
        .Field("panelSpacing", &LevelSubGroupGridLoader::panelSpacing)
        .Method("SetGrid", &LevelSubGroupGridLoader::SetGrid)
        .Method("SaveScrollPosition", &LevelSubGroupGridLoader::SaveScrollPosition)
        .Method("SetScrollPosition", &LevelSubGroupGridLoader::SetScrollPosition);
}

}  // namespace Kestrune
