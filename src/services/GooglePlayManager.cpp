/*
 * Passes sign-in, sign-out and screen requests from the game to the current games service client.
 * Start-up and menu sign-in both go through Authenticate, which configures the client first and
 * raises googlePlaySignedIn from the callback on success. Whether the player is signed in is asked
 * of the client each time, not stored here.
 */
#include "services/GooglePlayManager.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "services/GamesServiceScreens.h"

namespace Kestrune {

using engine::GamesServiceClient;

bool GooglePlayManager::IsSignedIn() {
    return GamesServiceClient::Current().IsAuthenticated();
}

void GooglePlayManager::Authenticate(GamesServiceClient::Interactivity interactivity,
                                     GamesServiceClient::Configuration configuration) {
    engine::Log::Info("Authenticating...");
    ClientConfiguration = configuration;
    auto& client = GamesServiceClient::Current();
    client.Configure(configuration);
    client.Authenticate(interactivity, [&client](GamesServiceClient::SignInStatus status) {
        std::string text;
        if (status == GamesServiceClient::SignInStatus::SUCCESS) {
            text = "Authenticated. Hello, " + client.UserName() + " (" + client.UserId() + ")";
            // The asset is looked up when the result arrives, since this code is static; without
            // the asset or its event, the sign-in is only logged.
            if (auto* self = instance(); self && self->googlePlaySignedIn) self->googlePlaySignedIn->Raise();
        } else {
            text = std::string("*** Failed to authenticate with ") + GamesServiceClient::StatusName(status);
        }
        engine::Log::Info("GooglePlayManager: " + text);
    });
}

void GooglePlayManager::InitializeGooglePlayManagerOnLoad() {
    instance();
    // Stands before the guard, so a repeated call hooks the screens again even though it starts no
    // second sign-in.
    GamesServiceScreens::Attach();
    if (_googlePlayManagerInitialized) return;
    Authenticate(GamesServiceClient::Interactivity::CAN_PROMPT_ONCE, {});
    // Marks the attempt, not its result: a failed start-up sign-in is not repeated here, while
    // SignInFromGame has no such guard.
    _googlePlayManagerInitialized = true;
}

void GooglePlayManager::SignInFromGame() {
    Authenticate(GamesServiceClient::Interactivity::CAN_PROMPT_ONCE, {});
}
void GooglePlayManager::SignOut() {
    GamesServiceClient::Current().SignOut();
}
void GooglePlayManager::ShowAchievements() {
    // Hooks the client that is current now, before it is asked to show anything.
    GamesServiceScreens::Attach();
    GamesServiceClient::Current().ShowAchievements();
}
void GooglePlayManager::ShowLeaderboard(const std::string& leaderboardId) {
    GamesServiceScreens::Attach();
    GamesServiceClient::Current().ShowLeaderboard(leaderboardId);
}

KESTRUNE_REGISTER_TYPE(GooglePlayManager, engine::Asset) {
    type.Field("googlePlaySignedIn", &GooglePlayManager::googlePlaySignedIn)
        .Field("googlePlaySignedOut", &GooglePlayManager::googlePlaySignedOut);
}

}  // namespace Kestrune
