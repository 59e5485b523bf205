#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Sprite;
class Template;
class Text;
}  // namespace engine

namespace Kestrune {

class DailyRewardData;
class HeroList;
class HeroType;
class UI_DailyRewardButton;

// The daily-reward window: a page of tiles around the day on offer (claimed
// days faded), its heading, and the claim button that pays the day out
// doubled and closes the window. A hero among the rewards opens the hero
// window. It exists only while shown.
class UI_DailyRewardCanvas : public engine::Behaviour {
public:
    UI_DailyRewardCanvas() : engine::Behaviour(false) {}

    std::vector<engine::Ref<UI_DailyRewardButton>> rewardButtons;  // one page, left to right
    std::shared_ptr<DailyRewardData> dailyRewardData;
    std::shared_ptr<HeroList> heroDataList;
    std::shared_ptr<engine::Sprite> coinSprite;
    std::shared_ptr<engine::Sprite> tokenSprite;
    engine::Ref<engine::Text> currentDayText;
    engine::Ref<engine::Button> claimButton;
    std::shared_ptr<engine::Template> heroRewardPrefab;

    void UpdateCanvas();
    void ClaimReward();
    void ShowNewHero(const std::shared_ptr<HeroType>& heroType);
    void ClosePanel();
};

}  // namespace Kestrune
