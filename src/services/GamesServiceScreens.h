#pragma once

#include <string>

namespace Kestrune {

// The local games service has no screens of its own, so ours stand in: when
// it is asked to show the achievements or a leaderboard, the matching screen
// template opens over everything (and is reused while it lives). A real
// service client draws its own and never calls these.
class GamesServiceScreens {
public:
    static constexpr const char* ACHIEVEMENTS_SCREEN = "UI/Achievements";
    static constexpr const char* LEADERBOARD_SCREEN = "UI/Leaderboard";

    // Hooks our screens to the client in use when it is the local one; safe to call again.
    static void Attach();
    static void ShowAchievements();
    static void ShowLeaderboard(const std::string& leaderboardId);
};

}  // namespace Kestrune
