#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "menus/UIVisibleCanvasUpdateRuntimeItem.h"

namespace engine {
class GameObject;
}

namespace Kestrune {

class LevelGroupType;

// The level select's leaderboard button for one group: shown only while
// signed in, checked once a second while its screen is visible.
class UI_LeaderboardButton : public UIVisibleCanvasUpdateRuntimeItem {
public:
    engine::Ref<engine::GameObject> button;
    std::shared_ptr<LevelGroupType> _levelGroupType;  // whose board opens
    float _checkSignInTime = 1.0f;                    // seconds between checks
    float _checkSignInCurrentTime = 0.0f;

    void SetLevelGroupType(std::shared_ptr<LevelGroupType> levelGroupType) {
        _levelGroupType = std::move(levelGroupType);
    }
    void ShowLeaderboard();

    void OnEnable() override;
    void UpdateRuntimeItem() override;

private:
    void UpdateButton();
};

}  // namespace Kestrune
