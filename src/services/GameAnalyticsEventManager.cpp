/*
 * Reports the game's progress, hero and shop moments as named analytics events. Each event method
 * builds a JSON object of parameters and passes it to Send, which hands it to whichever analytics
 * client is current at that moment. The two item events share one parameter builder, so they
 * differ only in the event name. Nothing is kept between calls, so the events need no particular
 * order.
 */
#include "services/GameAnalyticsEventManager.h"

#include "engine/core/Random.h"
#include "engine/platform/AnalyticsClient.h"

namespace Kestrune {
namespace {

using nlohmann::ordered_json;

// Whatever is not Soft is reported as "hard", so a further currency type would be counted as hard
// until it gets its own case here.
const char* CurrencyName(GameAnalyticsEventManager::CurrencyType type) {
    return type == GameAnalyticsEventManager::CurrencyType::Soft ? "soft" : "hard";
}

ordered_json ItemParameters(GameAnalyticsEventManager::CurrencyType currencyType, const std::string& context,
                            float amount, const std::string& itemId, const std::string& itemType,
                            const std::string& level, const std::string& transactionId) {
    // Each inner pair starts with a string, which is what makes the JSON library read the outer
    // braces as an object and not as an array. ordered_json keeps the keys in the order written.
    return {{"currencyType", CurrencyName(currencyType)},
            {"transactionContext", context},
            {"amount", amount},
            {"itemId", itemId},
            {"itemType", itemType},
            {"level", level},
            {"transactionId", transactionId}};
}

void Send(const char* name, ordered_json parameters) {
    engine::AnalyticsClient::Current().SendEvent(name, parameters);
}

}  // namespace

void GameAnalyticsEventManager::LevelStart(const std::string& levelName) {
    Send("level_start", {{"levelName", levelName}});
}
void GameAnalyticsEventManager::FailLevel(const std::string& levelName) {
    Send("level_fail", {{"levelName", levelName}});
}
void GameAnalyticsEventManager::WinLevel(const std::string& levelName, int stars) {
    Send("level_complete", {{"levelName", levelName}, {"stars", stars}});
}
void GameAnalyticsEventManager::HeroUnlocked(int heroCount, const std::string& heroKey) {
    Send("hero_unlocked", {{"hero_count", heroCount}, {"hero_key", heroKey}});
}
void GameAnalyticsEventManager::FirstInteraction(const std::string& action) {
    Send("first_interaction", {{"action", action}});
}
void GameAnalyticsEventManager::OpenHeroShop() {
    Send("store_opened", {{"storeType", "soft"}});
}

void GameAnalyticsEventManager::AcquireItem(CurrencyType currencyType, const std::string& transactionContext,
                                            float amount, const std::string& itemId,
                                            const std::string& itemType, const std::string& level,
                                            const std::string& transactionId) {
    Send("item_acquired",
         ItemParameters(currencyType, transactionContext, amount, itemId, itemType, level, transactionId));
}

// The amount goes out as given, with no sign added: only the event name tells spending from
// gaining.
void GameAnalyticsEventManager::ConsumeItem(CurrencyType currencyType, const std::string& transactionContext,
                                            float amount, const std::string& itemId,
                                            const std::string& itemType, const std::string& level,
                                            const std::string& transactionId) {
    Send("item_spent",
         ItemParameters(currencyType, transactionContext, amount, itemId, itemType, level, transactionId));
}

// No leading zeros are added: a draw of 42 gives "42", so the text has one to seven digits. Draws
// can repeat, so this part alone does not make an id unique.
std::string GameAnalyticsEventManager::RandomPart7() {
    return std::to_string(engine::Random::Range(0, 9999999));
}
std::string GameAnalyticsEventManager::RandomPart8() {
    return std::to_string(engine::Random::Range(0, 99999999));
}

}  // namespace Kestrune
