#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace Kestrune {

// What one token purchase of the level costs and how it is offered: the
// sniper, the airstrike and the hint each have one.
class SpecialWeaponType : public engine::Asset {
public:
    int tokenPrice = 1;         // tokens one use costs
    std::string weaponNameKey;  // localization key of the name
    std::string verifyUseKey;   // localization key of the confirmation; "{0}" takes the price

    // The name in the current language (empty when the key is missing).
    std::string WeaponName() const;
    // The confirmation text with the price written into its "{0}".
    std::string VerifyUse() const;
};

}  // namespace Kestrune
