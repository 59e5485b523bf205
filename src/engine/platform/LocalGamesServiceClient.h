#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/GamesServiceClient.h"
#include "engine/platform/SaveWriter.h"

namespace engine {

// Stands in for the outside games service. Achievement steps and leaderboard
// scores are kept in a JSON file ("games_service.json" in the data folder):
//   {"achievements": {id: steps}, "leaderboards": {id: {"best": n, "reports": k}}}
// Signing in always works for the local player unless told to refuse, which
// tests use for the signed-out paths. What a real service's console sets up
// (each achievement's name, description and steps to unlock, the leaderboards'
// names) comes from Define. The service has no screens of its own: "showing"
// one logs its contents and asks whoever listens to showAchievementsRequested
// or showLeaderboardRequested to draw it.
//
// The file is written through `writer` at the end of the frame in which
// progress arrived, once however many reports came (sign-in posts a score for
// every leaderboard); the callbacks of those reports hear whether that write
// succeeded. Destroying the client writes what is left and waits for it.
class LocalGamesServiceClient final : public GamesServiceClient {
public:
    explicit LocalGamesServiceClient(std::string path, SaveWriter& writer = SaveWriter::Shared());
    ~LocalGamesServiceClient() override;
    LocalGamesServiceClient(const LocalGamesServiceClient&) = delete;
    LocalGamesServiceClient& operator=(const LocalGamesServiceClient&) = delete;

    struct AchievementDefinition {
        std::string id, name, description;
        int totalSteps = 1;
    };
    // Replaces the console's set-up; achievements are listed in this order.
    void Define(std::vector<AchievementDefinition> achievements);
    // Draw the service's screens (set by the game; replacing is harmless).
    std::function<void()> showAchievementsRequested;
    std::function<void(const std::string& leaderboardId)> showLeaderboardRequested;

    void SetRefuseSignIn(bool refuse) { _refuseSignIn = refuse; }

    void Configure(const Configuration& configuration) override;
    void Authenticate(Interactivity interactivity, std::function<void(SignInStatus)> done) override;
    bool IsAuthenticated() const override { return _signedIn; }
    std::string UserName() const override { return "Local Player"; }
    std::string UserId() const override { return "local-1"; }
    void SignOut() override { _signedIn = false; }
    void IncrementAchievement(const std::string& achievementId, int steps,
                              std::function<void(bool)> done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void LoadAchievements(std::function<void(std::vector<AchievementState>)> done) override;
    void LoadScores(const std::string& leaderboardId,
                    std::function<void(std::vector<LeaderboardEntry>)> done) override;
    void ShowAchievements() override;
    void ShowLeaderboard(const std::string& leaderboardId) override;

    int AchievementSteps(const std::string& achievementId) const;
    int64_t BestScore(const std::string& leaderboardId) const;
    int ScoreReports(const std::string& leaderboardId) const;
    bool IsConfigured() const { return _configured; }

private:
    using Reported = std::function<void(bool)>;
    void Store(Reported done);
    void QueueWrite();
    void Written(std::vector<Reported>& reports, const SaveWriter::Outcome& outcome);

    std::string _path;
    SaveWriter& _writer;
    std::vector<Reported> _unwritten;   // reports made since the last write was queued
    std::vector<Reported> _superseded;  // reports whose write gave way to a newer one
    nlohmann::json _state;
    std::vector<AchievementDefinition> _definitions;
    bool _configured = false;
    bool _signedIn = false;
    bool _refuseSignIn = false;
};

}  // namespace engine
