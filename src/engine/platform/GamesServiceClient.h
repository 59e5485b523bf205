#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // An achievement as the service reports it; `name` and `description` are
    // the texts the service's console holds for it.
    struct AchievementState {
        std::string id, name, description;
        int currentSteps = 0;
        int totalSteps = 1;
        bool unlocked = false;
    };
    struct LeaderboardEntry {
        int rank = 0;  // 1 is the best
        std::string playerName;
        int64_t score = 0;
        bool localPlayer = false;
    };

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
    // What the service holds, for screens of the game's own (empty when signed out).
    virtual void LoadAchievements(std::function<void(std::vector<AchievementState>)> done) = 0;
    virtual void LoadScores(const std::string& leaderboardId,
                            std::function<void(std::vector<LeaderboardEntry>)> done) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;

    // The client in use: by default a LocalGamesServiceClient in the data folder.
    static GamesServiceClient& Current();
    static std::shared_ptr<GamesServiceClient> Set(std::shared_ptr<GamesServiceClient> client);
};

}  // namespace engine
