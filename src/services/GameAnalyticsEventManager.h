#pragma once

#include <string>

namespace Kestrune {

// The game's analytics events, each forwarded at once to one standard event
// of the analytics client. No state; a lost event changes nothing.
class GameAnalyticsEventManager {
public:
    enum class CurrencyType { Soft, Hard };

    static void LevelStart(const std::string& levelName);
    static void FailLevel(const std::string& levelName);
    static void WinLevel(const std::string& levelName, int stars);
    static void HeroUnlocked(int heroCount, const std::string& heroKey);
    static void FirstInteraction(const std::string& action);
    static void OpenHeroShop();
    static void AcquireItem(CurrencyType currencyType, const std::string& transactionContext, float amount,
                            const std::string& itemId, const std::string& itemType, const std::string& level,
                            const std::string& transactionId);
    static void ConsumeItem(CurrencyType currencyType, const std::string& transactionContext, float amount,
                            const std::string& itemId, const std::string& itemType, const std::string& level,
                            const std::string& transactionId);

    // The random part of a transaction id: [0, 9999999) and [0, 99999999).
    static std::string RandomPart7();
    static std::string RandomPart8();
};

}  // namespace Kestrune
