#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace Kestrune {

// How a hero is obtained.
enum class PurchaseType { Free = 0, Coin = 1, Token = 2, DailyReward = 3, AwardChip = 4, Event = 6 };
const char* PurchaseTypeName(PurchaseType type);

// One hero: a look and a localized name. Identified everywhere by heroNameKey.
class HeroType : public engine::Asset {
public:
    int order = 0;  // 1-based position in the roster
    PurchaseType purchaseType = PurchaseType::Free;
    int intCost = 0;           // tokens, for Token heroes
    std::string portrait;      // sprite resource path
    std::string heroNameKey;   // identity and localization key
    std::string resourceName;  // resource path of the hero's HeroData

    // The name in the current language; null when the language has no text for the key.
    const std::optional<std::string>& HeroName();

    // How names are looked up; the localization table installs itself here.
    // Until it does, a hero's name is its key.
    using NameLookup = std::function<std::optional<std::string>(const std::string& key)>;
    static void SetNameLookup(NameLookup lookup);

private:
    std::optional<std::string> _heroName;
};

}  // namespace Kestrune
