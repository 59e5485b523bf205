/*
 * Builds the main menu's level group banners and refreshes what they show. Start and later callers
 * both go through UpdateMainMenuUI, which first makes the banners still missing and then updates
 * the items registered in levelBannerSet. _bannerGroups records which groups have been given a
 * banner, and that record is what lets the build step run on each refresh without making
 * duplicates.
 */
#include "menus/MainMenuUI.h"

#include <algorithm>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "flow/LevelGroupBannerRuntimeSet.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "menus/UI_LevelGroupBanner.h"
#include "menus/UI_LevelGroupText.h"
#include "menus/UI_MainMenuVIPButton.h"
#include "menus/UI_NewLevelGroupText.h"
#include "menus/UI_StarCountText.h"

namespace Kestrune {

void MainMenuUI::Start() {
    UpdateMainMenuUI();
}

void MainMenuUI::BuildBanners() {
    if (!levelGroupManager || !bannerTemplate) return;
    engine::GameObject* parent = bannerParent ? bannerParent.Get() : gameObject();
    for (const LevelGroup& entry : levelGroupManager->levelGroups) {
        const std::shared_ptr<LevelGroupType>& group = entry.groupType;
        // The VIP group gets no banner from the template, and an entry without a group is passed
        // over.
        if (!group || group->groupName == LevelGroupType::VIP_GROUP_NAME) continue;
        // Compares pointers, so a group listed twice in the manager still gets one banner.
        if (std::find(_bannerGroups.begin(), _bannerGroups.end(), group) != _bannerGroups.end()) continue;
        engine::GameObject* banner = engine::Instantiate(*bannerTemplate, parent);
        // The group is not recorded when instantiation fails, so the next refresh tries it again.
        if (!banner) continue;
        banner->SetName("Banner" + group->groupName);

        // The banner's picture: the backdrop of the group's first sub-group.
        std::shared_ptr<engine::Sprite> picture;
        // Without a first sub-group, a resource store or a loaded sprite, picture stays null and
        // the template's own images are left alone.
        if (!entry.subgroups.empty() && entry.subgroups.front()) {
            if (engine::ResourceStore* store = engine::ResourceStore::Current())
                picture = store->Load<engine::Sprite>(entry.subgroups.front()->backgroundType.image);
        }
        if (auto* ui = banner->GetComponent<UI_LevelGroupBanner>()) {
            ui->levelGroupType = group;
            // A manager already set in the template takes precedence over the menu's own.
            if (!ui->levelGroupManager) ui->levelGroupManager = levelGroupManager;
            if (picture && ui->bannerImage) ui->bannerImage->sprite = picture;
        }
        if (auto* item = banner->GetComponent<LevelGroupBannerRuntimeItem>()) {
            item->levelGroupType = group;
            if (picture) item->bannerImage = picture;
        }
        for (auto* text : banner->GetComponentsInChildren<UI_LevelGroupText>(true))
            text->SetLevelGroupText(group);
        for (auto* stars : banner->GetComponentsInChildren<UI_StarCountText>(true))
            stars->SetLevelGroupType(group);
        // The marker needs its group before Refresh, which is called here so that it does not wait
        // for the pass over levelBannerSet.
        for (auto* marker : banner->GetComponentsInChildren<UI_NewLevelGroupText>(true)) {
            marker->levelGroupType = group;
            marker->Refresh();
        }
        // Recorded whichever of the components above were found, so a template lacking some of
        // them is still instantiated once per group.
        _bannerGroups.push_back(group);
    }
}

// Building comes before the set is checked, so a menu without a levelBannerSet still gets its
// banners and skips just the refresh.
void MainMenuUI::UpdateMainMenuUI() {
    BuildBanners();
    if (!levelBannerSet) return;
    // A copy: a refresh may switch banners on or off, which edits the set.
    const std::vector<LevelGroupBannerRuntimeItem*> items = levelBannerSet->Items;
    for (LevelGroupBannerRuntimeItem* item : items) {
        engine::GameObject* object = item->gameObject();
        // An item is refreshed according to the components it carries, so level group banners and
        // the VIP entry can share the one set.
        if (auto* banner = object->GetComponent<UI_LevelGroupBanner>()) banner->UpdateLevelGroupBanner();
        if (auto* vip = object->GetComponent<UI_MainMenuVIPButton>()) vip->Refresh();
        for (auto* stars : object->GetComponentsInChildren<UI_StarCountText>(true)) stars->UpdateStarCount();
        for (auto* marker : object->GetComponentsInChildren<UI_NewLevelGroupText>(true)) marker->Refresh();
    }
}

KESTRUNE_REGISTER_TYPE(MainMenuUI, engine::Behaviour) {
    type.Field("levelBannerSet", &MainMenuUI::levelBannerSet)
        .Field("levelGroupManager", &MainMenuUI::levelGroupManager)
        .Field("bannerTemplate", &MainMenuUI::bannerTemplate)
        .Field("bannerParent", &MainMenuUI::bannerParent)
        .Method("UpdateMainMenuUI", &MainMenuUI::UpdateMainMenuUI);
}

}  // namespace Kestrune
