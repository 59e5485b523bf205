/*
 * Shows a level group's leaderboard button while the player is signed in and opens that group's
 * board on request. The state is read on enable and then by a timer in UpdateRuntimeItem, so a
 * sign-in or sign-out can take about _checkSignInTime seconds to show.
 */
#include "services/UI_LeaderboardButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "flow/LevelGroupType.h"
#include "services/GooglePlayManager.h"

namespace Kestrune {

void UI_LeaderboardButton::OnEnable() {
    // A row placed inside a menu checks while that menu's canvas is shown.
    if (!canvas) canvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>());
    UIVisibleCanvasUpdateRuntimeItem::OnEnable();
    UpdateButton();
}

void UI_LeaderboardButton::UpdateButton() {
    if (button) button->SetActive(GooglePlayManager::IsSignedIn());
}

void UI_LeaderboardButton::UpdateRuntimeItem() {
    _checkSignInCurrentTime += engine::Time::DeltaTime();
    // Below the limit the sum is kept for the next call; once it is reached, the check runs and
    // counting starts again from zero.
    if (_checkSignInCurrentTime < _checkSignInTime) return;
    UpdateButton();
    _checkSignInCurrentTime = 0;
}

void UI_LeaderboardButton::ShowLeaderboard() {
    // The group may not have been set yet, and an empty id means it has no board; both end in a
    // warning, and the service is not called.
    if (!_levelGroupType || _levelGroupType->googlePlayLeaderboard.empty()) {
        engine::Log::Warning("UI_LeaderboardButton on '" + gameObject()->Name() +
                             "': no level group with a leaderboard to show");
        return;
    }
    GooglePlayManager::ShowLeaderboard(_levelGroupType->googlePlayLeaderboard);
}

KESTRUNE_REGISTER_TYPE(UI_LeaderboardButton, UIVisibleCanvasUpdateRuntimeItem) {
    type.Field("button", &UI_LeaderboardButton::button)
        .Field("_levelGroupType", &UI_LeaderboardButton::_levelGroupType)
        .Field("_checkSignInTime", &UI_LeaderboardButton::_checkSignInTime)
        .Method("ShowLeaderboard", &UI_LeaderboardButton::ShowLeaderboard);
}

}  // namespace Kestrune
