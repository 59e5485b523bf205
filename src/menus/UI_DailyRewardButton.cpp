/*
 * Fills one calendar tile from values its caller has already worked out; the tile keeps no reward
 * state of its own. SetReward covers the content and highlight, SetClaimed the fade and tick, and
 * neither touches the other's widgets. Each widget is optional and skipped when unset.
 */
#include "menus/UI_DailyRewardButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/LocalizedFormat.h"

namespace Kestrune {

void UI_DailyRewardButton::SetReward(int day, int amount, std::shared_ptr<engine::Sprite> reward,
                                     bool selected, bool isHero) {
    if (_dayText) _dayText->SetText(LocalizedFormat("DAILY_REWARD_DAY", std::to_string(day)));
    // An amount of 50 reads "50x".
    if (_amountText) _amountText->SetText(std::to_string(amount) + "x");
    if (_heroSprite) {
        _heroSprite->gameObject()->SetActive(isHero);
        // Both images receive the same picture, and only their active flags decide which one
        // shows, so a tile can change between hero and ordinary reward on a later call.
        _heroSprite->sprite = reward;
    }
    if (_rewardSprite) {
        _rewardSprite->gameObject()->SetActive(!isHero);
        _rewardSprite->sprite = reward;
    }
    if (_background) _background->sprite = selected ? _selectedBackground : _unselectedBackground;
    if (_vipTag) _vipTag->gameObject()->SetActive(!isHero);
}

void UI_DailyRewardButton::SetClaimed(bool claimed) {
    if (_fadeGroup) _fadeGroup->alpha = claimed ? CLAIMED_ALPHA : 1.0f;
    // Written for both outcomes, so passing false also undoes an earlier claim's look.
    if (_claimedMark) _claimedMark->gameObject()->SetActive(claimed);
}

KESTRUNE_REGISTER_TYPE(UI_DailyRewardButton, engine::Behaviour) {
    type.Field("_dayText", &UI_DailyRewardButton::_dayText)
        .Field("_amountText", &UI_DailyRewardButton::_amountText)
        .Field("_rewardSprite", &UI_DailyRewardButton::_rewardSprite)
        .Field("_heroSprite", &UI_DailyRewardButton::_heroSprite)
        .Field("_background", &UI_DailyRewardButton::_background)
        .Field("_unselectedBackground", &UI_DailyRewardButton::_unselectedBackground)
        .Field("_selectedBackground", &UI_DailyRewardButton::_selectedBackground)
        .Field("_vipTag", &UI_DailyRewardButton::_vipTag)
        .Field("_claimedMark", &UI_DailyRewardButton::_claimedMark)
        .Field("_fadeGroup", &UI_DailyRewardButton::_fadeGroup);
}

}  // namespace Kestrune
