/*
 * Shows the settings' sign-out button to match the sign-in state and signs the player out on
 * request.
 */
#include "services/GooglePlaySignOutButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/GooglePlayManager.h"

namespace Kestrune {

void GooglePlaySignOutButton::UpdateButton() {
    engine::Log::Info("Button: " + (button ? button->Name() : std::string("none")));
    if (button) button->SetActive(GooglePlayManager::IsSignedIn());
}

void GooglePlaySignOutButton::SignOut() {
    GooglePlayManager::SignOut();
    // Hidden directly, without asking IsSignedIn again, so the button goes at once whatever the
    // client reports at that moment.
    if (button) button->SetActive(false);
}

KESTRUNE_REGISTER_TYPE(GooglePlaySignOutButton, engine::Behaviour) {
    type.Field("button", &GooglePlaySignOutButton::button)
        .Method("UpdateButton", &GooglePlaySignOutButton::UpdateButton)
        .Method("SignOut", &GooglePlaySignOutButton::SignOut);
}

}  // namespace Kestrune
