#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The platform's achievements-and-leaderboards service as the game uses it.
// Callbacks run on the main thread.
class GamesServiceClient {
public:
    struct Configuration {
        bool enableSavedGames = false;
        bool requestEmail = false;
    };
    enum class SignInStatus { SUCCESS, CANCELED, NOT_AUTHENTICATED, NETWORK_ERROR, INTERNAL_ERROR };
    enum class Interactivity { NO_PROMPT, CAN_PROMPT_ONCE, CAN_PROMPT_ALWAYS };
    static const char* StatusName(SignInStatus status);

    virtual ~GamesServiceClient() = default;
    virtual void Configure(const Configuration& configuration) = 0;
    virtual void Authenticate(Interactivity interactivity, std::function<void(SignInStatus)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserName() const = 0;
    virtual std::string UserId() const = 0;
    virtual void SignOut() = 0;
    // Adds `steps` to an incremental achievement.
    virtual void IncrementAchievement(const std::string& achievementId, int steps,
                                      std::function<void(bool)> done = {}) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done = {}) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;

    // The client in use: by default a LocalGamesServiceClient in the data folder.
    static GamesServiceClient& Current();
    static std::shared_ptr<GamesServiceClient> Set(std::shared_ptr<GamesServiceClient> client);
};

}  // namespace engine
