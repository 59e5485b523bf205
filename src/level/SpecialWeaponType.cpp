/*
 * Turns the localization keys and token price of a purchasable weapon into display text, looking
 * the strings up at each call, so nothing is cached here.
 */
#include "level/SpecialWeaponType.h"

#include "engine/assets/TypeBuilder.h"
#include "localization/Localization.h"
#include "menus/LocalizedFormat.h"

namespace Kestrune {

std::string SpecialWeaponType::WeaponName() const {
    const Localization* table = Localization::instance();
    // Also empty when no Localization instance exists, so callers need no null check.
    return table ? (*table)[weaponNameKey].value_or("") : std::string();
}

std::string SpecialWeaponType::VerifyUse() const {
    return LocalizedFormat(verifyUseKey, std::to_string(tokenPrice));
}

KESTRUNE_REGISTER_TYPE(SpecialWeaponType, engine::Asset) {
    type.Field("tokenPrice", &SpecialWeaponType::tokenPrice)
        .Field("weaponNameKey", &SpecialWeaponType::weaponNameKey)
        .Field("verifyUseKey", &SpecialWeaponType::verifyUseKey);
}

}  // namespace Kestrune
