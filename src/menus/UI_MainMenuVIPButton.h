#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Kestrune {

class LevelGroupType;
class LevelGroupTypeEvent;

// The main menu's entry to the "VIP" group: its levels open one a day with
// the VIP reward, and only from its own level select.
class UI_MainMenuVIPButton : public engine::Behaviour {
public:
    UI_MainMenuVIPButton() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupTypeEvent> showVIPLevelsEvent;
    std::shared_ptr<LevelGroupType> levelGroupType;  // the group named "VIP"
    engine::Ref<engine::GameObject> unlockedUI;

    void Refresh();
    // The entry's tap.
    void ShowVIPLevels();
};

}  // namespace Kestrune
