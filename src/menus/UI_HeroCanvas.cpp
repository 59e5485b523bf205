/*
 * Keeps the hero panel in step with the current hero, the coin balance and the price of the next
 * unlock. SelectedHeroChanged refreshes portrait and name, while UpdateHeroCanvas derives the
 * button, texts and animations from the price; Start, Show and ClosePopup run both. UnlockNewHero
 * checks price and balance, opens the popup and hides the button, which stays hidden until
 * UpdateHeroCanvas runs again. Hide refuses to close the screen while the popup is spinning.
 */
#include "menus/UI_HeroCanvas.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/VoidEvent.h"
#include "menus/HeroPortrait.h"
#include "menus/UI_ButtonPulse.h"
#include "menus/UI_RandomHeroUnlock.h"
#include "menus/UI_ShinyEffect.h"
#include "progression/GameSettings.h"
#include "progression/HeroList.h"
#include "progression/HeroType.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

void UI_HeroCanvas::Start() {
    SelectedHeroChanged();
    if (heroUnlockPopup) heroUnlockPopup->gameObject()->SetActive(false);
    UpdateHeroCanvas();
}

void UI_HeroCanvas::SelectedHeroChanged() {
    const GameSettings* settings = GameSettings::Instance();
    HeroType* hero = settings ? settings->CurrentHero() : nullptr;
    // With no settings or no current hero, the portrait and name already on screen are left as
    // they are.
    if (!hero) return;
    if (heroImage) heroImage->sprite = LoadHeroPortrait(*hero);
    if (heroNameText) heroNameText->SetText(hero->HeroName().value_or(hero->heroNameKey));
}

void UI_HeroCanvas::UpdateHeroCanvas() {
    // A missing list gives -1, which is handled like any price of zero or less: nothing is for
    // sale, so the button and hint go and the all-unlocked text appears.
    const int price = heroList ? heroList->GetCurrentCoinCost() : -1;
    _shining = false;
    if (price > 0) {
        if (unlockHeroButton) unlockHeroButton->gameObject()->SetActive(true);
        if (coinCostText) coinCostText->SetText(std::to_string(price));
        // Having exactly the price is enough: at a price of 500, a balance of 500 shines and 499
        // does not. UnlockNewHero draws the line at the same place.
        _shining = playCoinAmount.Value() >= price;
    } else if (unlockHeroButton) {
        unlockHeroButton->gameObject()->SetActive(false);
    }
    if (unlockHint) unlockHint->gameObject()->SetActive(price > 0);
    if (allUnlockedText) allUnlockedText->gameObject()->SetActive(price <= 0);
    if (shinyButton) shinyButton->EnableAnimation(_shining);
    // Runs on every refresh, so a panel that can no longer afford the hero also stops a pulse
    // started earlier.
    if (unlockButtonAnimator) {
        if (_shining)
            unlockButtonAnimator->Play(UNLOCK_BUTTON_PULSE);
        else
            unlockButtonAnimator->SetTrigger(UI_ButtonPulse::STOP_TRIGGER);
    }
}

void UI_HeroCanvas::UnlockNewHero() {
    // Price and balance are read again at the click, since either may have changed after the
    // button was last drawn.
    const int price = heroList ? heroList->GetCurrentCoinCost() : -1;
    if (price <= 0) return;
    // Too few coins raise the optional event and leave the button as it was, so the player can try
    // again later.
    if (playCoinAmount.Value() < price) {
        if (notEnoughCoinsEvent) notEnoughCoinsEvent->Raise();
        return;
    }
    if (heroUnlockPopup) {
        heroUnlockPopup->gameObject()->SetActive(true);
        heroUnlockPopup->StartRandomHeroUnlock();
    }
    // The button is quieted and hidden once the popup has been started, which keeps a second click
    // from starting another unlock. No coins are deducted in this method.
    if (unlockButtonAnimator) unlockButtonAnimator->SetTrigger(UI_ButtonPulse::STOP_TRIGGER);
    if (shinyButton) shinyButton->EnableAnimation(false);
    _shining = false;
    if (unlockHeroButton) unlockHeroButton->gameObject()->SetActive(false);
}

void UI_HeroCanvas::Show() {
    if (canvas) canvas->SetEnabled(true);
    GameAnalyticsEventManager::OpenHeroShop();
    // Refreshed on each opening, because the current hero and the balance may have changed while
    // the canvas was disabled.
    SelectedHeroChanged();
    UpdateHeroCanvas();
}

void UI_HeroCanvas::Hide() {
    if (heroUnlockPopup && heroUnlockPopup->Spinning()) return;  // the spin ends on its own first
    if (heroUnlockPopup) heroUnlockPopup->gameObject()->SetActive(false);
    if (canvas) canvas->SetEnabled(false);
}

void UI_HeroCanvas::ClosePopup() {
    if (heroUnlockPopup) heroUnlockPopup->gameObject()->SetActive(false);
    // The current hero is read again as well as the price, so the panel is up to date whatever
    // happened while the popup was open.
    SelectedHeroChanged();
    UpdateHeroCanvas();
}

KESTRUNE_REGISTER_TYPE(UI_HeroCanvas, engine::Behaviour) {
    type.Field("heroImage", &UI_HeroCanvas::heroImage)
        .Field("heroNameText", &UI_HeroCanvas::heroNameText)
        .Field("heroUnlockPopup", &UI_HeroCanvas::heroUnlockPopup)
        .Field("heroList", &UI_HeroCanvas::heroList)
        .Field("unlockHeroButton", &UI_HeroCanvas::unlockHeroButton)
        .Field("coinCostText", &UI_HeroCanvas::coinCostText)
        .Field("playCoinAmount", &UI_HeroCanvas::playCoinAmount)
        .Field("notEnoughCoinsEvent", &UI_HeroCanvas::notEnoughCoinsEvent)
        .Field("shinyButton", &UI_HeroCanvas::shinyButton)
        .Field("unlockButtonAnimator", &UI_HeroCanvas::unlockButtonAnimator)
        .Field("canvas", &UI_HeroCanvas::canvas)
        .Field("unlockHint", &UI_HeroCanvas::unlockHint)
        .Field("allUnlockedText", &UI_HeroCanvas::allUnlockedText)
        .Method("SelectedHeroChanged", &UI_HeroCanvas::SelectedHeroChanged)
        .Method("UpdateHeroCanvas", &UI_HeroCanvas::UpdateHeroCanvas)
        .Method("UnlockNewHero", &UI_HeroCanvas::UnlockNewHero)
        .Method("Show", &UI_HeroCanvas::Show)
        .Method("Hide", &UI_HeroCanvas::Hide)
        .Method("ClosePopup", &UI_HeroCanvas::ClosePopup);
}

}  // namespace Kestrune
