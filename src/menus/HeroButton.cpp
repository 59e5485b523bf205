/*
 * Draws one hero cell and handles its tap and its unlock. SetHeroButton fills in the hero and its
 * owned state, and SetSelected then redraws the whole cell from that state, calling SetCurrency
 * for the price area. A tap on an owned hero goes to the HeroButtonRuntimeItem on the same object,
 * which redraws the cells of the set and stores the choice. UnlockHero asks the roster first and
 * changes the cell's state only if the roster agrees.
 */
#include "menus/HeroButton.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "menus/HeroButtonRuntimeItem.h"
#include "menus/HeroPortrait.h"
#include "progression/GameSettings.h"
#include "progression/HeroList.h"
#include "progression/HeroType.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

// Both components are looked up on the cell's own object. Either may be absent, so later uses test
// the references first.
void HeroButton::Awake() {
    _button = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    _heroButtonRuntime =
        engine::Ref<HeroButtonRuntimeItem>(gameObject()->GetComponent<HeroButtonRuntimeItem>());
}

// Switches the whole game object on or off, and ignores an image the template does not provide.
void HeroButton::Show(const engine::Ref<engine::Image>& image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}

void HeroButton::Show(const engine::Ref<engine::Text>& text, bool shown) {
    if (text) text->gameObject()->SetActive(shown);
}

// Call SetSelected afterwards to complete the cell: background, tick, lock and silhouette are set
// only there. A null hero returns early and leaves the previous owned state in place.
void HeroButton::SetHeroButton(std::shared_ptr<HeroType> heroType, bool unlocked,
                               std::shared_ptr<HeroList> heroList) {
    _heroList = std::move(heroList);
    hero = std::move(heroType);
    if (!hero) return;
    if (heroImage) heroImage->sprite = LoadHeroPortrait(*hero);
    // Falls back to the raw name key when there is no localized name, so the label still
    // identifies the hero.
    if (heroNameText) heroNameText->SetText(hero->HeroName().value_or(hero->heroNameKey));
    _unLocked = unlocked;
    // Passing false leaves a coin hero's button disabled even if the hero is owned; the
    // SetSelected call that follows passes the real state and enables it.
    SetCurrency(false);
}

// The parameter and the member differ: _unLocked decides whether the price area shows, while the
// parameter only decides whether a coin hero's button can be pressed.
void HeroButton::SetCurrency(bool unLocked) {
    const bool locked = !_unLocked;
    Show(currencyImage, locked);
    Show(coinAmountText, locked);
    if (coinAmountText && hero) coinAmountText->SetText(std::to_string(hero->intCost));
    // Reset first, because the switch below only ever turns the button off; a coin cell disabled
    // earlier would otherwise stay disabled after its unlock.
    if (_button) _button->interactable = true;
    if (!hero) return;
    switch (hero->purchaseType) {
        case PurchaseType::Coin:
            // Coin heroes are won by the random unlock, never bought from their cell.
            if (currencyImage) currencyImage->sprite = coinSprite;
            Show(currencyImage, false);
            Show(coinAmountText, false);
            if (!unLocked && _button) _button->interactable = false;
            break;
        case PurchaseType::Token:
            if (currencyImage) currencyImage->sprite = tokenSprite;
            break;
        case PurchaseType::AwardChip:
            if (currencyImage) currencyImage->sprite = chipSprite;
            break;
        // The text field carries a localized hint on how to get the hero, replacing the cost
        // written above. It was shown or hidden by the locked state already, so an owned hero has
        // no hint.
        case PurchaseType::DailyReward: {
            Show(currencyImage, false);
            const Localization* table = Localization::instance();
            if (coinAmountText)
                coinAmountText->SetText(table ? (*table)["UI_HERO_UNLOCK_BY_DAILYREWARD"].value_or("") : "");
            break;
        }
        default:
            break;
    }
}

// Being locked outranks being selected for the background, so a locked cell never gets the
// selected one. Relies on _unLocked being up to date, so change that before calling.
void HeroButton::SetSelected(bool selected) {
    const bool locked = !_unLocked;
    if (backgroundImage) {
        backgroundImage->sprite = locked     ? lockedBackground
                                  : selected ? selectedBackground
                                             : unselectedBackground;
    }
    if (heroNameText) heroNameText->color = selected ? selectedFontColor : unselectedFontColor;
    Show(checkImage, selected);
    Show(lockImage, locked);
    // The name stays hidden while the hero is locked, in line with the blacked-out portrait.
    Show(heroNameText, !locked);
    SetCurrency(_unLocked);
    if (_useSilhouette && heroImage)
        heroImage->color = locked ? engine::Color::Black() : engine::Color::White();
}

void HeroButton::ButtonClicked() {
    // Locked heroes other than coin heroes keep an interactable button, so this test is what stops
    // a tap on them from selecting the hero.
    if (IsLocked() || !_heroButtonRuntime) return;
    _heroButtonRuntime->ButtonClicked();
}

void HeroButton::UnlockHero(bool setAsSelectedHero, bool updateUI) {
    // What the unlock costs, asked before it changes: a coin hero pays the
    // roster's current price, not its token cost.
    const int paid = !hero ? 0
                     : hero->purchaseType == PurchaseType::Coin
                         ? (_heroList ? _heroList->GetCurrentCoinCost() : 0)
                     : hero->purchaseType == PurchaseType::Token ? hero->intCost
                                                                 : 0;
    // The roster has the final word: if it refuses, the cell stays locked and no analytics event
    // is sent.
    if (hero && _heroList && _heroList->UnlockHero(*hero)) {
        _unLocked = true;
        // Must follow the assignment above, since selecting redraws this cell too and would
        // otherwise still draw it locked.
        if (setAsSelectedHero && _heroButtonRuntime) _heroButtonRuntime->ButtonClicked();
        const GameSettings* settings = GameSettings::Instance();
        const std::string starLevel = std::to_string(settings ? settings->StarLevelForAnalytics() : 0);
        const std::string transactionId =
            "NewHero_" + starLevel + "_" + GameAnalyticsEventManager::RandomPart7();
        using Currency = GameAnalyticsEventManager::CurrencyType;
        // Sent for every successful unlock, even a free one: a daily-reward hero reports 0 spent
        // and then the hero as acquired.
        GameAnalyticsEventManager::ConsumeItem(Currency::Soft, "HeroPanel", static_cast<float>(paid),
                                               PurchaseTypeName(hero->purchaseType), "Currency", starLevel,
                                               transactionId);
        GameAnalyticsEventManager::AcquireItem(Currency::Soft, "HeroPanel", 1, hero->heroNameKey, "Item",
                                               starLevel, transactionId);
    }
    if (updateUI) SetSelected(false);
}

// The hero, the roster and the owned state are not registered as fields; they come from
// SetHeroButton at run time.
KESTRUNE_REGISTER_TYPE(HeroButton, engine::Behaviour) {
    type.Field("heroNameText", &HeroButton::heroNameText)
        .Field("coinAmountText", &HeroButton::coinAmountText)
        .Field("backgroundImage", &HeroButton::backgroundImage)
        .Field("heroImage", &HeroButton::heroImage)
        .Field("checkImage", &HeroButton::checkImage)
        .Field("lockImage", &HeroButton::lockImage)
        .Field("currencyImage", &HeroButton::currencyImage)
        .Field("selectedBackground", &HeroButton::selectedBackground)
        .Field("unselectedBackground", &HeroButton::unselectedBackground)
        .Field("lockedBackground", &HeroButton::lockedBackground)
        .Field("coinSprite", &HeroButton::coinSprite)
        .Field("tokenSprite", &HeroButton::tokenSprite)
        .Field("chipSprite", &HeroButton::chipSprite)
        .Field("selectedFontColor", &HeroButton::selectedFontColor)
        .Field("unselectedFontColor", &HeroButton::unselectedFontColor)
        .Method("ButtonClicked", &HeroButton::ButtonClicked);
}

}  // namespace Kestrune
