/*
 * Fills a purchase popup and shows its warning line on request; a widget that is not set is
 * skipped.
 */
#include "level/UI_SpecialWeaponSubCanvas.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"

namespace Kestrune {

void UI_SpecialWeaponSubCanvas::SetSpecialWeaponPopup(const std::string& info, int amount) {
    if (infoText) infoText->text = info;
    if (amountText) amountText->text = "x" + std::to_string(amount);
    // The popup is reused, so a warning left from an earlier offer must go before the next one.
    if (notEnoughTokens) notEnoughTokens->SetActive(false);
}

void UI_SpecialWeaponSubCanvas::ShowNotEnoughTokens() {
    // A late event does nothing once the popup is closed; without a canvas IsOpen is false, so the
    // warning stays off.
    if (IsOpen() && notEnoughTokens) notEnoughTokens->SetActive(true);
}

bool UI_SpecialWeaponSubCanvas::IsOpen() const {
    return canvas && canvas->IsLive();
}

KESTRUNE_REGISTER_TYPE(UI_SpecialWeaponSubCanvas, engine::Behaviour) {
    type.Field("infoText", &UI_SpecialWeaponSubCanvas::infoText)
        .Field("amountText", &UI_SpecialWeaponSubCanvas::amountText)
        .Field("canvas", &UI_SpecialWeaponSubCanvas::canvas)
        .Field("notEnoughTokens", &UI_SpecialWeaponSubCanvas::notEnoughTokens)
        .Method("ShowNotEnoughTokens", &UI_SpecialWeaponSubCanvas::ShowNotEnoughTokens);
}

}  // namespace Kestrune
