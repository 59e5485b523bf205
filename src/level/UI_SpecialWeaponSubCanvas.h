#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
class RichText;
}  // namespace engine

namespace Kestrune {

// The confirmation popup of a token purchase: what it does, its price, and
// a warning line shown when the player confirmed without enough tokens.
class UI_SpecialWeaponSubCanvas : public engine::Behaviour {
public:
    UI_SpecialWeaponSubCanvas() : engine::Behaviour(false) {}

    engine::Ref<engine::RichText> infoText;
    engine::Ref<engine::RichText> amountText;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> notEnoughTokens;  // hidden until a confirm falls short

    // `amount` is shown as "x<amount>" next to the token.
    void SetSpecialWeaponPopup(const std::string& info, int amount);
    // The listener of the not-enough-tokens event: says so while the popup stays open.
    void ShowNotEnoughTokens();
    bool IsOpen() const;
};

}  // namespace Kestrune
