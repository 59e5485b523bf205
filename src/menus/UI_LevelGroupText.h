#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace Kestrune {

class LevelGroupType;

// Shows a group's name in the current language. With a localized label on
// the same object it hands that label the group's key, so the name follows
// later language changes; otherwise it writes the text once.
class UI_LevelGroupText : public engine::Behaviour {
public:
    UI_LevelGroupText() : engine::Behaviour(false) {}

    void SetLevelGroupText(std::shared_ptr<LevelGroupType> groupType);
};

}  // namespace Kestrune
