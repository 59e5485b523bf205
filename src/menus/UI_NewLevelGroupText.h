#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace Kestrune {

class LevelGroupType;

// A "new" marker on a banner: it goes once the player has earned a star in the group.
class UI_NewLevelGroupText : public engine::Behaviour {
public:
    UI_NewLevelGroupText() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupType> levelGroupType;

    void Start() override { Refresh(); }
    // Also run when the banner is given its group after creation.
    void Refresh();
};

}  // namespace Kestrune
