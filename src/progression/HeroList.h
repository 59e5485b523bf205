#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "progression/HeroSaveData.h"
#include "progression/HeroType.h"

namespace Kestrune {

// The roster: which heroes exist, which are unlocked, what the next coin
// unlock costs, and the unlocks themselves.
class HeroList : public engine::Asset {
public:
    std::vector<std::shared_ptr<HeroType>> heroTypes;  // any order; display order is `order`
    std::vector<int> coinCostList;                     // entry k: price once k Coin heroes are unlocked

    void OnAfterLoad() override { LoadSaveData(); }
    void LoadSaveData();

    int GetHeroCount() const { return static_cast<int>(heroTypes.size()); }
    std::shared_ptr<HeroType> GetHeroAtIndex(int index) const;
    std::shared_ptr<HeroType> GetHeroByKey(const std::string& key) const;
    bool IsHeroUnlocked(const HeroType& heroType);
    // Unlocks and pays; false (and nothing changed) when it cannot.
    bool UnlockHero(const HeroType& heroType);
    // Price of the next coin unlock; -1 when the list is used up.
    int GetCurrentCoinCost();
    int GetHeroesUnlockedCount();

private:
    std::unique_ptr<HeroSaveData> _heroSaveData;
};

}  // namespace Kestrune
