#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Kestrune {

// One tile of the daily-reward calendar: the day, the reward's picture and
// its undoubled amount, highlighted when it is the day on offer. Hero tiles
// show the hero's portrait; the others carry the VIP tag.
class UI_DailyRewardButton : public engine::Behaviour {
public:
    UI_DailyRewardButton() : engine::Behaviour(false) {}

    void SetReward(int day, int amount, std::shared_ptr<engine::Sprite> reward, bool selected, bool isHero);
    // Already claimed tiles fade and show a tick.
    void SetClaimed(bool claimed);

    engine::Ref<engine::Text> _dayText;
    engine::Ref<engine::Text> _amountText;
    engine::Ref<engine::Image> _rewardSprite;
    engine::Ref<engine::Image> _heroSprite;
    engine::Ref<engine::Image> _background;
    std::shared_ptr<engine::Sprite> _unselectedBackground;
    std::shared_ptr<engine::Sprite> _selectedBackground;
    engine::Ref<engine::Image> _vipTag;
    engine::Ref<engine::Image> _claimedMark;      // shown on claimed tiles
    engine::Ref<engine::CanvasGroup> _fadeGroup;  // the tile's alpha

    static constexpr float CLAIMED_ALPHA = 0.5f;
};

}  // namespace Kestrune
