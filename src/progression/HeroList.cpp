/*
 * Answers roster questions by scanning heroTypes and asking HeroSaveData which keys are unlocked.
 * UnlockHero checks the purchase, marks the hero, takes the payment through GameSettings, saves
 * the marks and then reports the unlock to analytics.
 */
#include "progression/HeroList.h"

#include "engine/assets/TypeBuilder.h"
#include "progression/GameSettings.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

void HeroList::LoadSaveData() {
    if (!_heroSaveData) _heroSaveData = std::make_unique<HeroSaveData>("HeroData");
}

std::shared_ptr<HeroType> HeroList::GetHeroAtIndex(int index) const {
    for (const auto& hero : heroTypes) {
        // Index 0 finds order 1. A missing order gives null, and of two heroes with the same order
        // the first in the vector wins.
        if (hero && hero->order == index + 1) return hero;
    }
    return nullptr;
}

std::shared_ptr<HeroType> HeroList::GetHeroByKey(const std::string& key) const {
    for (const auto& hero : heroTypes) {
        if (hero && hero->heroNameKey == key) return hero;
    }
    return nullptr;
}

bool HeroList::IsHeroUnlocked(const HeroType& heroType) {
    // Free heroes need no entry in the save file.
    if (heroType.purchaseType == PurchaseType::Free) return true;
    LoadSaveData();
    return _heroSaveData->IsHeroUnlocked(heroType.heroNameKey);
}

int HeroList::GetCurrentCoinCost() {
    int k = 0;
    for (const auto& hero : heroTypes) {
        if (hero && hero->purchaseType == PurchaseType::Coin && IsHeroUnlocked(*hero)) ++k;
    }
    // With costs 100, 200, 300 and one Coin hero unlocked, k is 1 and the price 200; with three
    // unlocked, k is 3 and the result -1.
    return k < static_cast<int>(coinCostList.size()) ? coinCostList[static_cast<size_t>(k)] : -1;
}

int HeroList::GetHeroesUnlockedCount() {
    int n = 0;
    for (const auto& hero : heroTypes) {
        if (hero && IsHeroUnlocked(*hero)) ++n;
    }
    return n;
}

bool HeroList::UnlockHero(const HeroType& heroType) {
    LoadSaveData();
    // Refusing a repeat here keeps the player from paying twice.
    if (_heroSaveData->IsHeroUnlocked(heroType.heroNameKey)) return false;
    GameSettings* settings = GameSettings::Instance();
    switch (heroType.purchaseType) {
        case PurchaseType::Coin: {
            // Read before the hero is marked, because the mark raises the unlocked count and with
            // it the price.
            const int price = GetCurrentCoinCost();
            if (price <= 0 || !settings || settings->coins.Value() < price) return false;
            _heroSaveData->UnlockHero(heroType.heroNameKey);
            settings->IncrementCoins(-price, false);
            break;
        }
        case PurchaseType::Token:
            if (!settings || settings->tokens.Value() < heroType.intCost) return false;
            _heroSaveData->UnlockHero(heroType.heroNameKey);
            settings->IncrementTokens(-heroType.intCost);
            break;
        case PurchaseType::DailyReward:
            _heroSaveData->UnlockHero(heroType.heroNameKey);
            break;
        // Free, AwardChip and Event heroes cannot be unlocked through this call.
        default:
            return false;
    }
    _heroSaveData->Save();
    HeroList* live = settings && settings->heroList ? settings->heroList.get() : this;
    GameAnalyticsEventManager::HeroUnlocked(live->GetHeroesUnlockedCount(), heroType.heroNameKey);
    return true;
}

KESTRUNE_REGISTER_TYPE(HeroList, engine::Asset) {
    type.Field("heroTypes", &HeroList::heroTypes).Field("coinCostList", &HeroList::coinCostList);
}

}  // namespace Kestrune
