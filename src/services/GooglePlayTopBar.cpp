/*
 * Keeps the sign-in and achievements buttons opposite to each other, according to the games
 * service. The state is read on enable, on the two sign-in events and on a timer in
 * UpdateRuntimeItem, each time through SetGooglePlayButtons. Clicks go to GooglePlayManager and
 * leave the buttons as they are until the next check.
 */
#include "services/GooglePlayTopBar.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "services/GooglePlayManager.h"

namespace Kestrune {

void GooglePlayTopBar::OnEnable() {
    // A row placed inside a menu checks while that menu's canvas is shown.
    if (!canvas) canvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>());
    // Runs after the lookup above, so the base class starts with the canvas already set.
    UIVisibleCanvasUpdateRuntimeItem::OnEnable();
    SetGooglePlayButtons();
}

void GooglePlayTopBar::SetGooglePlayButtons() {
    const bool signedIn = GooglePlayManager::IsSignedIn();
    if (signInbuton) signInbuton->SetActive(!signedIn);
    if (achievementsButton) achievementsButton->SetActive(signedIn);
}

void GooglePlayTopBar::UpdateRuntimeItem() {
    // With a limit of 1 second and frames of 0.4, the sum goes 0.4, 0.8, 1.2: the third frame
    // checks, and the extra 0.2 is dropped by the reset.
    _checkSignInCurrentTime += engine::Time::DeltaTime();
    if (_checkSignInCurrentTime < _checkSignInTime) return;
    SetGooglePlayButtons();
    _checkSignInCurrentTime = 0;
}

void GooglePlayTopBar::SignInButtonClick() {
    // The button can lag behind the service by one check, so the state is asked again before a
    // sign-in starts.
    if (!GooglePlayManager::IsSignedIn()) GooglePlayManager::SignInFromGame();
}

void GooglePlayTopBar::AchievementButtonClick() {
    GooglePlayManager::ShowAchievements();
}

KESTRUNE_REGISTER_TYPE(GooglePlayTopBar, UIVisibleCanvasUpdateRuntimeItem) {
    type.Field("signInbuton", &GooglePlayTopBar::signInbuton)
        .Field("achievementsButton", &GooglePlayTopBar::achievementsButton)
        .Field("_checkSignInTime", &GooglePlayTopBar::_checkSignInTime)
        .Method("SignInButtonClick", &GooglePlayTopBar::SignInButtonClick)
        .Method("AchievementButtonClick", &GooglePlayTopBar::AchievementButtonClick)
        .Method("GoogleSignedInEvent", &GooglePlayTopBar::GoogleSignedInEvent)
        .Method("GoogleSignedOutEvent", &GooglePlayTopBar::GoogleSignedOutEvent)
        .Method("SetGooglePlayButtons", &GooglePlayTopBar::SetGooglePlayButtons);
}

}  // namespace Kestrune
