// Game settings with no natural bound get one: counts that would hang the game
// or exhaust its memory, and negative counts, fail their load naming the field.
#include <gtest/gtest.h>

#include "support/RefusedFiles.h"

namespace {

TEST(HostileSettings, UnboundedCountsAreRefused) {
    const testing_support::RefusedFile cases[] = {
        {"HugePool",
         R"({"type": "ObjectPoolSettings", "objectPool": [{"prefab": null, "poolSize": 10000000}]})",
         "at objectPool[0].poolSize: expected poolSize from 0 to 1000, got 10000000"},
        {"NegativePool",
         R"({"type": "ObjectPoolSettings", "objectPool": [{"prefab": null, "poolSize": -5}]})",
         "expected poolSize from 0 to 1000, got -5"},
        {"NegativeShots", R"({"name": "L", "components": [{"type": "LevelManager", "shotCount": -1}]})",
         "at components[0].shotCount: expected shotCount from 0 to 100, got -1"},
        {"EndlessStars", R"({"name": "L", "components": [{"type": "LevelManager", "stars3": 1e9}]})",
         "expected stars3 from 0 to 100"},
    };
    testing_support::ExpectEachRefused("hostile-settings", cases);
}

}  // namespace
