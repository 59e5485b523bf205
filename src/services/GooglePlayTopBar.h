#pragma once

#include "engine/core/Ref.h"
#include "menus/UIVisibleCanvasUpdateRuntimeItem.h"

namespace engine {
class GameObject;
}

namespace Kestrune {

// The games-service buttons of the menus: sign-in while signed out, the
// achievements button while signed in. The service may sign the player in or
// out at any moment (a sign-in finishing, the settings' sign-out), so while
// the screen is visible the buttons are checked once a second.
class GooglePlayTopBar : public UIVisibleCanvasUpdateRuntimeItem {
public:
    engine::Ref<engine::GameObject> signInbuton;
    engine::Ref<engine::GameObject> achievementsButton;
    float _checkSignInTime = 1.0f;  // seconds between checks
    float _checkSignInCurrentTime = 0.0f;

    void SignInButtonClick();
    void AchievementButtonClick();
    void GoogleSignedInEvent() { SetGooglePlayButtons(); }
    void GoogleSignedOutEvent() { SetGooglePlayButtons(); }
    void SetGooglePlayButtons();

    void OnEnable() override;
    void UpdateRuntimeItem() override;
};

}  // namespace Kestrune
