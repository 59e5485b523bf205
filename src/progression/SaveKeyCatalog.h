#pragma once

#include <string>
#include <unordered_map>

namespace Kestrune {

// The logical keys the game stores, so inspection tools can name records
// whose keys the file keeps only as digests.
class SaveKeyCatalog {
public:
    // Hashed key -> readable name of every record the known keys produce:
    // "CoinKey", "CoinKey (mask)", "dailyRewardDate_i0" ...
    static std::unordered_map<std::string, std::string> HashedNames();
    // Adds the records of one logical key: value, mask, and the halves of a 64-bit value.
    static void AddKey(std::unordered_map<std::string, std::string>& names, const std::string& key);
};

}  // namespace Kestrune
