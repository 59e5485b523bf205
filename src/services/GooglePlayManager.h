#pragma once

#include <memory>
#include <string>

#include "engine/platform/GamesServiceClient.h"
#include "foundation/SingletonDataAsset.h"
#include "foundation/VoidEvent.h"

namespace Kestrune {

// The game's side of the games service: start-up sign-in, sign-in from the
// menus, sign-out, and the signed-in event the menus listen to.
class GooglePlayManager : public SingletonDataAsset<GooglePlayManager> {
public:
    static constexpr SingletonDataAssetPath singletonDataAssetPathAttribute{"Settings/GooglePlayManager"};

    std::shared_ptr<TamberHelper::Events::VoidEvent> googlePlaySignedIn;
    std::shared_ptr<TamberHelper::Events::VoidEvent> googlePlaySignedOut;  // raised by the menus

    static inline engine::GamesServiceClient::Configuration ClientConfiguration;

    static bool IsSignedIn();
    static void SignInFromGame();
    static void SignOut();
    static void ShowAchievements();
    static void ShowLeaderboard(const std::string& leaderboardId);
    // Once, when the app loads: loads the asset and starts a sign-in that may prompt once.
    static void InitializeGooglePlayManagerOnLoad();
    static void ResetForTests() {
        ResetInstance();
        _googlePlayManagerInitialized = false;
    }

    void OnLoaded() override {}

private:
    static void Authenticate(engine::GamesServiceClient::Interactivity interactivity,
                             engine::GamesServiceClient::Configuration configuration);
    static inline bool _googlePlayManagerInitialized = false;
};

}  // namespace Kestrune
