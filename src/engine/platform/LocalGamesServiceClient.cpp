#include "engine/platform/LocalGamesServiceClient.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

std::shared_ptr<GamesServiceClient>& Installed() {
    static std::shared_ptr<GamesServiceClient> client;
    return client;
}

nlohmann::json Fresh() {
    return {{"achievements", nlohmann::json::object()}, {"leaderboards", nlohmann::json::object()}};
}

}  // namespace

const char* GamesServiceClient::StatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::SUCCESS:
            return "Success";
        case SignInStatus::CANCELED:
            return "Canceled";
        case SignInStatus::NOT_AUTHENTICATED:
            return "NotAuthenticated";
        case SignInStatus::NETWORK_ERROR:
            return "NetworkError";
        case SignInStatus::INTERNAL_ERROR:
            return "InternalError";
    }
    return "Unknown";
}

GamesServiceClient& GamesServiceClient::Current() {
    if (!Installed())
        Installed() = std::make_shared<LocalGamesServiceClient>(DataFolder::File("games_service.json"));
    return *Installed();
}

std::shared_ptr<GamesServiceClient> GamesServiceClient::Set(std::shared_ptr<GamesServiceClient> client) {
    auto previous = Installed();
    Installed() = std::move(client);
    return previous;
}

LocalGamesServiceClient::LocalGamesServiceClient(std::string path) : _path(std::move(path)), _state(Fresh()) {
    FileSystem& fs = FileSystem::Native();
    if (!fs.Exists(_path)) return;
    std::string text, error;
    if (!fs.ReadAll(_path, text, error, 4u << 20)) {
        Log::Error("Games service: " + error);
        return;
    }
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object() && parsed.value("achievements", nlohmann::json()).is_object() &&
        parsed.value("leaderboards", nlohmann::json()).is_object()) {
        _state = std::move(parsed);
    } else {
        Log::Error("Games service: " + _path + " is damaged; starting with no recorded progress");
    }
}

void LocalGamesServiceClient::Configure(const Configuration&) {
    _configured = true;
}

void LocalGamesServiceClient::Authenticate(Interactivity, std::function<void(SignInStatus)> done) {
    const SignInStatus status = !_configured    ? SignInStatus::INTERNAL_ERROR
                                : _refuseSignIn ? SignInStatus::CANCELED
                                                : SignInStatus::SUCCESS;
    _signedIn = status == SignInStatus::SUCCESS;
    if (done) done(status);
}

void LocalGamesServiceClient::IncrementAchievement(const std::string& id, int steps,
                                                   std::function<void(bool)> done) {
    bool ok = _signedIn && steps >= 0;
    if (ok) {
        _state["achievements"][id] = AchievementSteps(id) + steps;
        ok = Store();
    }
    if (done) done(ok);
}

void LocalGamesServiceClient::ReportScore(int64_t score, const std::string& id,
                                          std::function<void(bool)> done) {
    bool ok = _signedIn;
    if (ok) {
        auto& board = _state["leaderboards"][id];
        board["best"] = std::max(BestScore(id), score);
        board["reports"] = ScoreReports(id) + 1;
        ok = Store();
    }
    if (done) done(ok);
}

void LocalGamesServiceClient::ShowAchievements() {
    Log::Info("Achievements: " + _state["achievements"].dump());
}

void LocalGamesServiceClient::ShowLeaderboard(const std::string& id) {
    Log::Info("Leaderboard " + id + ": best " + std::to_string(BestScore(id)));
}

int LocalGamesServiceClient::AchievementSteps(const std::string& id) const {
    const auto& a = _state["achievements"];
    return a.contains(id) && a[id].is_number_integer() ? a[id].get<int>() : 0;
}

int64_t LocalGamesServiceClient::BestScore(const std::string& id) const {
    const auto& l = _state["leaderboards"];
    return l.contains(id) ? l[id].value("best", int64_t{0}) : 0;
}

int LocalGamesServiceClient::ScoreReports(const std::string& id) const {
    const auto& l = _state["leaderboards"];
    return l.contains(id) ? l[id].value("reports", 0) : 0;
}

bool LocalGamesServiceClient::Store() {
    std::string error;
    if (!WriteFileAtomic(FileSystem::Native(), _path, _path + ".tmp", _state.dump(1), error)) {
        Log::Error("Games service: could not record progress: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
