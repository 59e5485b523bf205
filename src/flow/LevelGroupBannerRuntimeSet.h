#pragma once

#include <memory>

#include "foundation/RuntimeSet.h"
#include "foundation/RuntimeSetItem.h"

namespace Kestrune {

class LevelGroupType;
class LevelGroupBannerRuntimeItem;

// The level-group banners of the main menu that are enabled right now.
class LevelGroupBannerRuntimeSet : public TamberHelper::Sets::RuntimeSet<LevelGroupBannerRuntimeItem> {};

// On a group banner: a member of the set while enabled. It names the group the
// banner opens and the picture the win screen shows when that group unlocks.
class LevelGroupBannerRuntimeItem
    : public TamberHelper::Sets::RuntimeSetItem<LevelGroupBannerRuntimeItem, LevelGroupBannerRuntimeSet> {
public:
    LevelGroupBannerRuntimeItem() : RuntimeSetItem(false) {}

    std::shared_ptr<LevelGroupType> levelGroupType;
    std::shared_ptr<engine::Asset> bannerImage;  // the banner's picture
};

}  // namespace Kestrune
