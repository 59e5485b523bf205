#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Kestrune {

class LevelGroupBannerRuntimeSet;
class LevelGroupManager;
class LevelGroupType;

// The main menu's front: one banner per level group of the catalogue (built
// from `bannerTemplate`, so a new group needs no new screen), the "VIP" entry
// beside them, and a refresh of every registered banner whenever the menu is
// shown. Banners are made once per group and kept.
class MainMenuUI : public engine::Behaviour {
public:
    MainMenuUI() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupBannerRuntimeSet> levelBannerSet;
    std::shared_ptr<LevelGroupManager> levelGroupManager;
    std::shared_ptr<engine::Template> bannerTemplate;  // root: UI_LevelGroupBanner
    engine::Ref<engine::GameObject> bannerParent;      // usually a layout group

    void Start() override;
    void UpdateMainMenuUI();

    // The groups with a banner, in catalogue order.
    const std::vector<std::shared_ptr<LevelGroupType>>& BannerGroups() const { return _bannerGroups; }

private:
    void BuildBanners();

    std::vector<std::shared_ptr<LevelGroupType>> _bannerGroups;
};

}  // namespace Kestrune
