#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RichText;
}  // namespace engine

namespace Kestrune {

class LevelGroupManager;
class LevelGroupType;
class LevelGroupTypeEvent;

// A group's banner on the main menu: open once the stars over all groups
// reach the group's threshold, else showing that threshold. Once open it
// stays open for as long as the banner exists.
class UI_LevelGroupBanner : public engine::Behaviour {
public:
    UI_LevelGroupBanner() : engine::Behaviour(false) {}

    std::shared_ptr<LevelGroupType> levelGroupType;
    std::shared_ptr<LevelGroupManager> levelGroupManager;
    std::vector<engine::Ref<engine::GameObject>> activeOnUnlocked;
    std::vector<engine::Ref<engine::GameObject>> activeOnLocked;
    engine::Ref<engine::RichText> starsNeededToUnlockText;  // optional
    engine::Ref<engine::Image> bannerImage;                 // optional
    engine::Ref<engine::Button> bannerButton;               // optional
    engine::Color lockedBackgroundColor{0.45f, 0.45f, 0.5f, 1};
    engine::Color unlockedBackgroundColor = engine::Color::White();
    // What the banner's own controls raise with its group: play the current
    // level (through the wipe), or open the group's level select.
    std::shared_ptr<LevelGroupTypeEvent> playEvent;
    std::shared_ptr<LevelGroupTypeEvent> levelSelectEvent;

    void Start() override;
    void UpdateLevelGroupBanner();
    void Play();
    void OpenLevelSelect();

    bool IsLocked() const { return _isLocked; }

private:
    bool _isLocked = true;
};

}  // namespace Kestrune
