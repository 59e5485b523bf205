#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "foundation/IntVariable.h"

namespace Kestrune {

class HeroList;

// The win screen's shortcut to the hero screen, shown while the coin balance
// pays for the next random hero unlock.
class UI_WinSubCanvasUnlockHeroButton : public engine::Behaviour {
public:
    UI_WinSubCanvasUnlockHeroButton() : engine::Behaviour(false) {}

    TamberHelper::Variables::IntReference playCoinAmount;
    std::shared_ptr<HeroList> heroList;

    void UpdateButton();
};

}  // namespace Kestrune
