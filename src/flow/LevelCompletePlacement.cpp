/*
 * Works out which level groups a win is about to unlock and queues one announcement for each, for
 * the win screen to read later. One instance outlives scene changes and keeps the queue, which
 * grows with each saved win until ConsumePlacements empties it. The star check has to run before
 * the win's record is stored, because it adds the new stars to the old total itself.
 */
#include "flow/LevelCompletePlacement.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "flow/LevelGroupBannerRuntimeSet.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"

namespace Kestrune {

void LevelCompletePlacement::Awake() {
    if (_instance) return;
    _instance = engine::Ref<LevelCompletePlacement>(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void LevelCompletePlacement::LevelCompleteBeforeSavingStars(int starsToAdd) {
    if (!levelGroupManager || !levelGroupBannerRuntimeSet) return;
    const int total = levelGroupManager->GetTotalStarCount();
    for (LevelGroupBannerRuntimeItem* banner : levelGroupBannerRuntimeSet->Items) {
        if (!banner->levelGroupType) continue;
        const int needed = banner->levelGroupType->starsToUnlock;
        // Only a threshold crossed by this win counts: with 28 stars and 3 to add, a group needing
        // 30 is queued, while one needing 28 was open already and one needing 32 stays shut.
        if (total < needed && needed <= total + starsToAdd) {
            _nextPlacementTypeList.push_back({LevelCompletePlacementType::NEW_LEVELS_AVAILABLE,
                                              banner->levelGroupType, banner->bannerImage});
        }
    }
}

LevelCompletePlacementType LevelCompletePlacement::GetNextPlacementType() const {
    if (_nextPlacementTypeList.empty()) return {};
    return _nextPlacementTypeList.front();
}

KESTRUNE_REGISTER_TYPE(LevelGroupBannerRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(LevelGroupBannerRuntimeItem, engine::Behaviour) {
    type.Field("RuntimeSet", &LevelGroupBannerRuntimeItem::RuntimeSet)
        .Field("levelGroupType", &LevelGroupBannerRuntimeItem::levelGroupType)
        .Field("bannerImage", &LevelGroupBannerRuntimeItem::bannerImage);
}
KESTRUNE_REGISTER_TYPE(LevelCompletePlacement, engine::Behaviour) {
    type.Field("levelGroupManager", &LevelCompletePlacement::levelGroupManager)
        .Field("levelGroupBannerRuntimeSet", &LevelCompletePlacement::levelGroupBannerRuntimeSet)
        .Method("ConsumePlacements", &LevelCompletePlacement::ConsumePlacements);
}

}  // namespace Kestrune
