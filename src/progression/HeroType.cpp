/*
 * Registers the hero asset and its purchase types, and resolves hero names through one replaceable
 * lookup shared by all heroes.
 */
#include "progression/HeroType.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {
namespace {

// A function-local static is built on first use, so the lookup can be installed even during static
// initialisation.
HeroType::NameLookup& Lookup() {
    static HeroType::NameLookup lookup;
    return lookup;
}

// The constant exists only to run this registration at start-up. Names and numbers must match the
// enum, which skips 5.
[[maybe_unused]] const bool purchaseTypeNames = [] {
    engine::TypeRegistry::Get().AddEnum(
        typeid(PurchaseType),
        {{"Free", 0}, {"Coin", 1}, {"Token", 2}, {"DailyReward", 3}, {"AwardChip", 4}, {"Event", 6}});
    return true;
}();

}  // namespace

const char* PurchaseTypeName(PurchaseType type) {
    switch (type) {
        case PurchaseType::Free:
            return "Free";
        case PurchaseType::Coin:
            return "Coin";
        case PurchaseType::Token:
            return "Token";
        case PurchaseType::DailyReward:
            return "DailyReward";
        case PurchaseType::AwardChip:
            return "AwardChip";
        case PurchaseType::Event:
            return "Event";
    }
    // Reached only by a number outside the enum, such as 5.
    return "Unknown";
}

void HeroType::SetNameLookup(NameLookup lookup) {
    Lookup() = std::move(lookup);
}

const std::optional<std::string>& HeroType::HeroName() {
    // Looked up on each call, so a language change shows at once. The returned reference points at
    // the member, which the next call overwrites.
    _heroName = Lookup() ? Lookup()(heroNameKey) : std::optional<std::string>(heroNameKey);
    return _heroName;
}

KESTRUNE_REGISTER_TYPE(HeroType, engine::Asset) {
    type.Field("order", &HeroType::order)
        .Field("purchaseType", &HeroType::purchaseType)
        .Field("intCost", &HeroType::intCost)
        .Field("portrait", &HeroType::portrait)
        .Field("heroNameKey", &HeroType::heroNameKey)
        .Field("resourceName", &HeroType::resourceName);
}

}  // namespace Kestrune
