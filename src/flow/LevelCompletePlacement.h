#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class LevelGroupManager;
class LevelGroupType;
class LevelGroupBannerRuntimeSet;

struct LevelCompletePlacementType {
    enum LevelPlacementType { NEW_LEVELS_AVAILABLE = 0, NEW_HERO_AVAILABLE = 1, PLACEMENT_AD = 2 };

    LevelPlacementType PlacementType = PLACEMENT_AD;
    std::shared_ptr<Kestrune::LevelGroupType> LevelGroupType;
    std::shared_ptr<engine::Asset> BannerImage;
};

// Remembers, from the moment a win's record is saved until the win screen
// opens, which level groups that win unlocked, so the screen can announce one.
class LevelCompletePlacement : public engine::Behaviour {
public:
    LevelCompletePlacement() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupManager> levelGroupManager;
    std::shared_ptr<LevelGroupBannerRuntimeSet> levelGroupBannerRuntimeSet;

    static LevelCompletePlacement* instance() { return _instance.Get(); }

    // Before the level's record is saved: starsToAdd = new stars - previous record.
    void LevelCompleteBeforeSavingStars(int starsToAdd);
    // The first pending placement (it stays pending), or PLACEMENT_AD when none is.
    LevelCompletePlacementType GetNextPlacementType() const;
    void ConsumePlacements() { _nextPlacementTypeList.clear(); }

    // The first one becomes the instance and survives scene loads; later ones leave it be.
    void Awake() override;

private:
    std::vector<LevelCompletePlacementType> _nextPlacementTypeList;
    static inline engine::Ref<LevelCompletePlacement> _instance;
};

}  // namespace Kestrune
