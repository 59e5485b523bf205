/*
 * Shows the page of daily rewards that holds the current day and handles the claim. UpdateCanvas
 * derives the page from the saved index and pushes each reward into its tile. ClaimReward hands
 * the claim to the reward data, opens a window for a hero if one comes back, and then destroys the
 * panel instead of refreshing it.
 */
#include "menus/UI_DailyRewardCanvas.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/DailyRewardData.h"
#include "menus/HeroPortrait.h"
#include "menus/LocalizedFormat.h"
#include "menus/UI_DailyRewardButton.h"
#include "menus/UI_DailyRewardHeroSubCanvas.h"
#include "progression/GameSettings.h"
#include "progression/HeroList.h"

namespace Kestrune {

void UI_DailyRewardCanvas::UpdateCanvas() {
    const GameSettings* settings = GameSettings::Instance();
    // Missing settings or a negative index count as the first day.
    const int i = settings ? std::max(0, settings->dailyRewardIndex) : 0;
    const int n = static_cast<int>(rewardButtons.size());
    // Must come before the modulo below, which cannot divide by zero tiles.
    if (n == 0 || !dailyRewardData) return;
    const int selected = i % n;  // the tile of the day on offer
    // Index 9 with 7 tiles gives selected 2 and first 7: the tiles show days 8 to 14, with day 10
    // highlighted.
    const int first = i - selected;
    for (int t = 0; t < n; ++t) {
        UI_DailyRewardButton* tile = rewardButtons[static_cast<size_t>(t)].Get();
        // An unset slot still uses up its day, so the tiles after it keep their numbers.
        if (!tile) continue;
        const DailyReward reward = dailyRewardData->GetRewardAtIndex(first + t);
        // The larger of the two currencies, but at least 1, so a hero entry without coins or
        // tokens shows "1x".
        const int amount = std::max({reward.coins, reward.tokens, 1});
        std::shared_ptr<engine::Sprite> picture = reward.tokens > 0 ? tokenSprite : coinSprite;
        bool isHero = false;
        if (!reward.heroKey.empty()) {
            const auto hero = heroDataList ? heroDataList->GetHeroByKey(reward.heroKey) : nullptr;
            if (hero) picture = LoadHeroPortrait(*hero);
            // Set even when the key finds no hero; the tile then uses the hero layout with the
            // coin or token picture chosen above.
            isHero = true;
        }
        tile->SetReward(first + t + 1, amount, picture, t == selected, isHero);
        // Tiles before the selected one on this page are past days; the day on offer and later
        // ones stay unfaded.
        tile->SetClaimed(t < selected);
    }
    if (currentDayText) currentDayText->SetText(LocalizedFormat("DAILY_REWARD_DAY", std::to_string(i + 1)));
}

void UI_DailyRewardCanvas::ClaimReward() {
    if (claimButton) claimButton->interactable = false;  // a second tap in the same frame claims nothing more
    // Without reward data a null goes in, which ShowNewHero ignores, and the panel still closes.
    ShowNewHero(dailyRewardData ? dailyRewardData->ClaimRewardForDay(true) : nullptr);
    ClosePanel();
}

void UI_DailyRewardCanvas::ShowNewHero(const std::shared_ptr<HeroType>& heroType) {
    if (!heroType || !heroRewardPrefab) return;
    engine::GameObject* window = engine::Instantiate(*heroRewardPrefab);
    auto* subCanvas = window ? window->GetComponent<UI_DailyRewardHeroSubCanvas>() : nullptr;
    if (!subCanvas) {
        engine::Log::Error(
            "UI_DailyRewardCanvas: the hero window template has no UI_DailyRewardHeroSubCanvas");
        return;
    }
    subCanvas->UpdateSubCanvas(heroType);
}

void UI_DailyRewardCanvas::ClosePanel() {
    // Removes the whole object, not just its canvas, so nothing may rely on this panel after
    // closing.
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(UI_DailyRewardCanvas, engine::Behaviour) {
    type.Field("rewardButtons", &UI_DailyRewardCanvas::rewardButtons)
        .Field("dailyRewardData", &UI_DailyRewardCanvas::dailyRewardData)
        .Field("heroDataList", &UI_DailyRewardCanvas::heroDataList)
        .Field("coinSprite", &UI_DailyRewardCanvas::coinSprite)
        .Field("tokenSprite", &UI_DailyRewardCanvas::tokenSprite)
        .Field("currentDayText", &UI_DailyRewardCanvas::currentDayText)
        .Field("claimButton", &UI_DailyRewardCanvas::claimButton)
        .Field("heroRewardPrefab", &UI_DailyRewardCanvas::heroRewardPrefab)
        .Method("UpdateCanvas", &UI_DailyRewardCanvas::UpdateCanvas)
        .Method("ClaimReward", &UI_DailyRewardCanvas::ClaimReward)
        .Method("ClosePanel", &UI_DailyRewardCanvas::ClosePanel);
}

}  // namespace Kestrune
