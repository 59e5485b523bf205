#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/FloatVariable.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Template;
}  // namespace engine

namespace Kestrune {

class LevelGroupManager;
class LevelGroupType;
class LevelSubGroupGrid;

// The level select of one group: one panel per sub-group stacked down a
// scroll list. Panels are kept and reused for every group shown, more made
// only when a group has more sub-groups than any before. Panels stretch
// across the content's width and are stacked here, in the same call, so the
// list has its height and restored position before it is first drawn. The scroll position
// is kept per group in the preference store ("<group>ScrollRect").
class LevelSubGroupGridLoader : public engine::Behaviour {
public:
    static constexpr const char* SCROLL_KEY_SUFFIX = "ScrollRect";

    LevelSubGroupGridLoader() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupManager> levelGroupManager;
    std::shared_ptr<engine::Template> levelSubGroupGridPrefab;
    engine::Ref<engine::RectTransform> contentRectTransform;  // the scroll content
    TamberHelper::Variables::FloatReference adSpaceOffset;    // canvas units below the panels
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> emptyMessage;  // shown for a group without levels yet
    float panelSpacing = 24;                       // canvas units between panels

    void SetGrid(std::shared_ptr<LevelGroupType> levelGroupType);
    void SaveScrollPosition();
    void SetScrollPosition();

    const std::shared_ptr<LevelGroupType>& CurrentLevelGroup() const { return _currentLevelGroup; }
    const std::vector<engine::Ref<LevelSubGroupGrid>>& Grids() const { return _gridList; }
    int ActiveGridCount() const { return _activeGrids; }
    // The farthest the content scrolls up (0 or less), canvas units.
    float LowestScrollPosition() const;

private:
    std::string ScrollKey() const;
    void StackPanels();

    std::vector<engine::Ref<LevelSubGroupGrid>> _gridList;
    std::shared_ptr<LevelGroupType> _currentLevelGroup;
    int _activeGrids = 0;
};

}  // namespace Kestrune
