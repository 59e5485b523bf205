#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RichText;
}

namespace Kestrune {

class LevelGroupType;

// A group's stars against its most: `textTemplate` with {0} the stars
// earned and {1} three per level. The template is a localization key when
// the table has it, else the format itself.
class UI_StarCountText : public engine::Behaviour {
public:
    UI_StarCountText() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupType> levelGroupType;
    engine::Ref<engine::RichText> starCountLabel;  // its own label when none is set
    std::string textTemplate = "{0}/{1}";

    void Awake() override;
    void SetLevelGroupType(std::shared_ptr<LevelGroupType> newLevelGroupType);
    void UpdateStarCount();
};

}  // namespace Kestrune
