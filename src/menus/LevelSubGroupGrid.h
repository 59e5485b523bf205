#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Template;
}  // namespace engine

namespace Kestrune {

class LevelButton;
class LevelGroupType;
class LevelSubGroupData;

// One sub-group's panel of the level select: a grid of level buttons in the
// sub-group's colours over its backdrop. Buttons are kept and reused on
// every fill; surplus ones stay inactive.
class LevelSubGroupGrid : public engine::Behaviour {
public:
    LevelSubGroupGrid() : engine::Behaviour(false) {}

    std::shared_ptr<LevelSubGroupData> levelSubGroupData;  // set before LoadButtons
    std::shared_ptr<engine::Template> levelButtonPrefab;
    engine::Ref<engine::RectTransform> contentTransform;  // the grid the buttons go in
    engine::Ref<engine::Image> backgroundImage;
    float delayedLoadLevelTime = 1.1f;  // seconds from a tap to the load: the wipe's close

    float bottomMargin = 40;  // canvas units below the grid

    void LoadButtons(std::shared_ptr<LevelGroupType> levelGroup);
    // The panel's height for its active buttons: the grid's top, its rows, the margin.
    float RequiredHeight() const;

    // The buttons made so far, active or not.
    const std::vector<engine::Ref<LevelButton>>& Buttons() const { return _levelButtons; }
    int ActiveButtonCount() const { return _activeButtons; }

private:
    std::vector<engine::Ref<LevelButton>> _levelButtons;
    int _activeButtons = 0;
};

}  // namespace Kestrune
