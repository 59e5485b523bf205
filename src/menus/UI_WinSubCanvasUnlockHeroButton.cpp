/*
 * Shows or hides its own game object by comparing the coin balance with HeroList's next price.
 */
#include "menus/UI_WinSubCanvasUnlockHeroButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "progression/HeroList.h"

namespace Kestrune {

void UI_WinSubCanvasUnlockHeroButton::UpdateButton() {
    // No list gives -1, the value HeroList also returns for a used-up price list, so both cases
    // hide the button.
    const int price = heroList ? heroList->GetCurrentCoinCost() : -1;
    gameObject()->SetActive(price > 0 && playCoinAmount.Value() >= price);
}

KESTRUNE_REGISTER_TYPE(UI_WinSubCanvasUnlockHeroButton, engine::Behaviour) {
    type.Field("playCoinAmount", &UI_WinSubCanvasUnlockHeroButton::playCoinAmount)
        .Field("heroList", &UI_WinSubCanvasUnlockHeroButton::heroList)
        .Method("UpdateButton", &UI_WinSubCanvasUnlockHeroButton::UpdateButton);
}

}  // namespace Kestrune
