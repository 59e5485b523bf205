/*
 * Keeps achievement steps and leaderboard scores in one JSON value in memory and writes that value
 * whole after it changes. IncrementAchievement and ReportScore change it and pass their callback
 * to Store, which asks the writer for a deferred QueueWrite; Written later tells the callbacks the
 * outcome. Progress is accepted only after Configure and then a successful Authenticate. Queries
 * read memory, so they see progress before it reaches the disk.
 */
#include "engine/platform/LocalGamesServiceClient.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

std::shared_ptr<GamesServiceClient>& Installed() {
    static std::shared_ptr<GamesServiceClient> client;
    return client;
}

// Both objects must exist from the start: the const lookups in AchievementSteps, BestScore and
// ScoreReports index them without checking, and nlohmann's const operator[] requires the key to be
// present.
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

LocalGamesServiceClient::LocalGamesServiceClient(std::string path, SaveWriter& writer)
    : _path(std::move(path)), _writer(writer), _state(Fresh()) {
    FileSystem& fs = FileSystem::Native();
    // No file yet is a normal first run, so the fresh state stays and nothing is logged.
    if (!fs.Exists(_path)) return;
    std::string text, error;
    if (!fs.ReadAll(_path, text, error, 4u << 20)) {
        Log::Error("Games service: " + error);
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test below. That test must come first, because value() throws on anything but an
    // object.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object() && parsed.value("achievements", nlohmann::json()).is_object() &&
        parsed.value("leaderboards", nlohmann::json()).is_object()) {
        _state = std::move(parsed);
    } else {
        Log::Error("Games service: " + _path + " is damaged; starting with no recorded progress");
    }
}

LocalGamesServiceClient::~LocalGamesServiceClient() {
    // The deferred callback captures this, so it is withdrawn before the client goes; if one was
    // pending, its write is queued here instead.
    if (_writer.CancelSoon(this)) QueueWrite();
    // Outcomes name this client's callbacks: they are delivered before it goes.
    _writer.WaitFor(_path);
}

void LocalGamesServiceClient::Configure(const Configuration&) {
    _configured = true;
}

void LocalGamesServiceClient::Authenticate(Interactivity, std::function<void(SignInStatus)> done) {
    // Missing configuration outranks refusal: an unconfigured client told to refuse reports
    // INTERNAL_ERROR, not CANCELED. Any failed attempt also ends an earlier sign-in.
    const SignInStatus status = !_configured    ? SignInStatus::INTERNAL_ERROR
                                : _refuseSignIn ? SignInStatus::CANCELED
                                                : SignInStatus::SUCCESS;
    _signedIn = status == SignInStatus::SUCCESS;
    if (done) done(status);
}

void LocalGamesServiceClient::IncrementAchievement(const std::string& id, int steps,
                                                   std::function<void(bool)> done) {
    if (!_signedIn || steps < 0) {
        if (done) done(false);
        return;
    }
    // The sum is stored without regard to the defined total: 8 steps plus 4 are kept as 12 even if
    // 10 unlock the achievement. LoadAchievements does the capping.
    _state["achievements"][id] = AchievementSteps(id) + steps;
    Store(std::move(done));
}

void LocalGamesServiceClient::ReportScore(int64_t score, const std::string& id,
                                          std::function<void(bool)> done) {
    if (!_signedIn) {
        if (done) done(false);
        return;
    }
    // Both values are read before the entry is replaced as a whole. With best 500 after 2 reports,
    // a score of 300 leaves best 500 and makes reports 3.
    const int64_t best = std::max(BestScore(id), score);
    const int reports = ScoreReports(id) + 1;
    _state["leaderboards"][id] = {{"best", best}, {"reports", reports}};
    Store(std::move(done));
}

void LocalGamesServiceClient::Define(std::vector<AchievementDefinition> achievements) {
    _definitions = std::move(achievements);
}

void LocalGamesServiceClient::LoadAchievements(std::function<void(std::vector<AchievementState>)> done) {
    std::vector<AchievementState> states;
    if (_signedIn) {
        for (const auto& d : _definitions) {
            // A total below 1 counts as 1, which keeps the clamp range valid and an untouched
            // achievement locked. 12 stored steps of 10 are listed as 10 of 10, unlocked.
            const int total = std::max(1, d.totalSteps);
            const int steps = std::clamp(AchievementSteps(d.id), 0, total);
            states.push_back({d.id, d.name, d.description, steps, total, steps >= total});
        }
    }
    if (done) done(std::move(states));
}

void LocalGamesServiceClient::LoadScores(const std::string& id,
                                         std::function<void(std::vector<LeaderboardEntry>)> done) {
    std::vector<LeaderboardEntry> entries;
    // The local service knows one player: it ranks once a score was posted.
    if (_signedIn && ScoreReports(id) > 0) entries.push_back({1, UserName(), BestScore(id), true});
    if (done) done(std::move(entries));
}

void LocalGamesServiceClient::ShowAchievements() {
    Log::Info("Achievements: " + _state["achievements"].dump());
    if (showAchievementsRequested) showAchievementsRequested();
}

void LocalGamesServiceClient::ShowLeaderboard(const std::string& id) {
    Log::Info("Leaderboard " + id + ": best " + std::to_string(BestScore(id)));
    if (showLeaderboardRequested) showLeaderboardRequested(id);
}

int LocalGamesServiceClient::AchievementSteps(const std::string& id) const {
    const auto& a = _state["achievements"];
    // An unknown id or a value that is not an integer counts as 0 steps, so a hand-edited entry
    // does not make get throw.
    return a.contains(id) && a[id].is_number_integer() ? a[id].get<int>() : 0;
}

int64_t LocalGamesServiceClient::BestScore(const std::string& id) const {
    const auto& l = _state["leaderboards"];
    if (!l.contains(id) || !l[id].is_object() || !l[id].value("best", nlohmann::json()).is_number_integer())
        return 0;
    return l[id]["best"].get<int64_t>();
}

int LocalGamesServiceClient::ScoreReports(const std::string& id) const {
    const auto& l = _state["leaderboards"];
    if (!l.contains(id) || !l[id].is_object() ||
        !l[id].value("reports", nlohmann::json()).is_number_integer())
        return 0;
    return l[id]["reports"].get<int>();
}

// The caller has already changed _state. Empty callbacks are dropped here, which lets Written call
// the rest without testing them.
void LocalGamesServiceClient::Store(Reported done) {
    if (done) _unwritten.push_back(std::move(done));
    _writer.QueueSoon(this, [this] { QueueWrite(); });
}

void LocalGamesServiceClient::QueueWrite() {
    // The write takes over the callbacks gathered so far, and later reports start a new list.
    // Sharing the vector keeps the lambda copyable while Written can still move callbacks out of
    // it.
    auto reports = std::make_shared<std::vector<Reported>>(std::move(_unwritten));
    _unwritten.clear();
    // dump takes a snapshot of all progress, not just the latest change, so a newer write can
    // stand in for an older one.
    _writer.Queue(FileSystem::Native(), _path, _path + ".tmp", _state.dump(1),
                  [this, reports](const SaveWriter::Outcome& outcome) { Written(*reports, outcome); });
}

void LocalGamesServiceClient::Written(std::vector<Reported>& reports, const SaveWriter::Outcome& outcome) {
    if (outcome.result == SaveWriter::Result::Superseded) {
        // The newer write holds these reports too: they hear its outcome.
        for (Reported& r : reports) _superseded.push_back(std::move(r));
        return;
    }
    const bool ok = outcome.result == SaveWriter::Result::Written;
    // The progress stays in _state after a failure, so the next write carries it again.
    if (!ok) Log::Error("Games service: could not record progress: " + outcome.error);
    // The member list is emptied before any callback runs, so nothing a callback starts can
    // disturb the loop. If a write with 2 callbacks gave way to one with 1, all 3 hear the second
    // write's result, the older 2 first.
    std::vector<Reported> waiting;
    waiting.swap(_superseded);
    for (Reported& r : waiting) r(ok);
    for (Reported& r : reports) r(ok);
}

}  // namespace engine
