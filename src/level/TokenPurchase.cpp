/*
 * Takes the tokens for a purchase and reports it. Charge does not compare the price with the
 * balance, so callers check CanAfford first.
 */
#include "level/TokenPurchase.h"

#include "flow/GameManager.h"
#include "progression/GameSettings.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

int TokenPurchase::Balance() {
    const GameSettings* settings = GameSettings::Instance();
    return settings ? settings->tokens.Value() : 0;
}

std::string TokenPurchase::Charge(int price, const std::string& itemId, const std::string& idPrefix) {
    using Analytics = GameAnalyticsEventManager;
    // Without settings nothing is deducted or saved, but both analytics events are still sent and
    // an id is returned.
    if (GameSettings* settings = GameSettings::Instance()) {
        settings->IncrementTokens(-price);
        settings->Save();
    }
    const std::string level = GameManager::CurrentAnalyticsLevelName();
    const std::string id = idPrefix + "_" + level + "_" + Analytics::RandomPart7();
    Analytics::ConsumeItem(Analytics::CurrencyType::Soft, "Level", static_cast<float>(price), "Token",
                           "Currency", level, id);
    Analytics::AcquireItem(Analytics::CurrencyType::Soft, "Level", 1, itemId, "Resource", level, id);
    return id;
}

}  // namespace Kestrune
