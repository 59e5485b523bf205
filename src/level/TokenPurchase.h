#pragma once

#include <string>

namespace Kestrune {

// One in-level purchase paid with tokens (a sniper shot, an airstrike, a
// hint): the balance is checked, charged, saved, and both sides of the
// transaction go to analytics under one id, "<idPrefix>_<level>_<random>".
class TokenPurchase {
public:
    // The player's token balance (0 without settings).
    static int Balance();
    static bool CanAfford(int price) { return Balance() >= price; }

    // Takes `price` tokens (never below 0) and saves the balance at once, so a
    // purchase is never refunded by a crash; reports "item_spent" of the
    // tokens and "item_acquired" of one `itemId`. Returns the transaction id.
    static std::string Charge(int price, const std::string& itemId, const std::string& idPrefix);
};

}  // namespace Kestrune
