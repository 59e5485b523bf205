#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/IntVariable.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

class HeroList;
class UI_ButtonPulse;
class UI_RandomHeroUnlock;
class UI_ShinyEffect;

// The hero screen's panel: the selected hero's portrait and name, and the
// button selling a random locked coin hero at the roster's current price. The
// button shines and pulses while the player can afford it.
class UI_HeroCanvas : public engine::Behaviour {
public:
    static constexpr const char* UNLOCK_BUTTON_PULSE = "UnlockHeroButton";

    UI_HeroCanvas() : engine::Behaviour(false) {}

    engine::Ref<engine::Image> heroImage;
    engine::Ref<engine::Text> heroNameText;  // the selected hero's name under the portrait
    engine::Ref<UI_RandomHeroUnlock> heroUnlockPopup;
    std::shared_ptr<HeroList> heroList;
    engine::Ref<engine::Button> unlockHeroButton;
    engine::Ref<engine::Text> coinCostText;
    TamberHelper::Variables::IntReference playCoinAmount;  // the coin balance
    std::shared_ptr<TamberHelper::Events::VoidEvent> notEnoughCoinsEvent;
    engine::Ref<UI_ShinyEffect> shinyButton;
    engine::Ref<UI_ButtonPulse> unlockButtonAnimator;
    engine::Ref<engine::Canvas> canvas;  // the hero screen's own canvas
    // Shown with the unlock button, and in its place once every coin hero is owned.
    engine::Ref<engine::Text> unlockHint;
    engine::Ref<engine::Text> allUnlockedText;

    void SelectedHeroChanged();
    void UpdateHeroCanvas();
    void UnlockNewHero();
    // The screen opens (the top bar's portrait, the win screen's shortcut) and closes.
    void Show();
    void Hide();
    // The spin popup's ok or close: the popup goes and the panel shows the new price.
    void ClosePopup();

    bool UnlockButtonShining() const { return _shining; }

    void Start() override;

private:
    bool _shining = false;
};

}  // namespace Kestrune
