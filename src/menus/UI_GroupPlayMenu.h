#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Template;
}

namespace Kestrune {

class LevelGroupManager;
class LevelGroupType;

// A plain menu: one play control per level group the player's total stars
// have opened ("VIP" aside: its levels start from its level select), each labelled with the group's name and
// loading the group's current level (the first one not yet won) through the game manager. The controls are
// built afresh each time the menu is shown, since a won level may have opened a group.
class UI_GroupPlayMenu : public engine::Behaviour {
public:
    UI_GroupPlayMenu() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupManager> levelGroupManager;
    // A Button whose child "Label" has a LocalizedText; its key becomes the group's.
    std::shared_ptr<engine::Template> groupButtonTemplate;
    engine::Ref<engine::Transform> buttonParent;  // usually a layout group

    void OnEnable() override;
    // Rebuilds the controls from the catalogue and the stars earned.
    void Refresh();
    // What a group's control does.
    void PlayGroup(const std::shared_ptr<LevelGroupType>& group);

    // The groups that have a control now, in catalogue order.
    const std::vector<std::shared_ptr<LevelGroupType>>& ShownGroups() const { return _shown; }

private:
    std::vector<engine::Ref<engine::GameObject>> _buttons;
    std::vector<std::shared_ptr<LevelGroupType>> _shown;
};

}  // namespace Kestrune
