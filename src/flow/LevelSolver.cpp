#include "flow/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "gameplay/LevelPlayState.h"
#include "gameplay/ZombieRuntimeSet.h"

namespace Kestrune {
namespace {

float Wrap(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// Score of a trial for a shot that is not the winning one: fewer zombies left is better.
int KillScore(int zombiesLeft) {
    return -zombiesLeft;
}

// The middle of the longest run of consecutive true entries (wrapping round the circle).
std::optional<size_t> MiddleOfLongestRun(const std::vector<bool>& good) {
    const size_t n = good.size();
    if (n == 0) return std::nullopt;
    if (std::all_of(good.begin(), good.end(), [](bool b) { return b; })) return 0;
    size_t bestStart = 0, bestLength = 0;
    for (size_t start = 0; start < n; ++start) {
        if (!good[start] || good[(start + n - 1) % n]) continue;  // runs begin after a false entry
        size_t length = 0;
        while (length < n && good[(start + length) % n]) ++length;
        if (length > bestLength) {
            bestLength = length;
            bestStart = start;
        }
    }
    if (bestLength == 0) return std::nullopt;
    return (bestStart + bestLength / 2) % n;
}

}  // namespace

LevelSolver::Trial LevelSolver::Simulate(LevelSession& session, const std::vector<float>& shots) {
    ++_simulations;
    std::string error;
    Trial t;
    if (!session.Restart(error)) return t;
    session.QueueShots(shots);
    session.PlayToEnd(60.0f);
    _shotsSimulated += session.ShotsFired();
    t.won = session.outcome() == LevelSession::Outcome::Won &&
            session.ShotsUsed() == static_cast<int>(shots.size());
    t.stars = session.Stars();
    LevelPlayState* state = LevelPlayState::Instance();
    t.zombiesLeft =
        state && state->zombieRuntimeSet ? static_cast<int>(state->zombieRuntimeSet->Items.size()) : 0;
    return t;
}

std::optional<LevelSolver::Solution> LevelSolver::Solve(const std::string& groupAndLevel,
                                                        std::string& error) {
    LevelSession::Options sessionOptions;
    sessionOptions.seed = _options.seed;
    sessionOptions.resourceRoots = _options.resourceRoots;
    LevelSession session(sessionOptions);
    if (!session.Load(groupAndLevel, error)) return std::nullopt;

    std::vector<float> prefix;
    for (int shot = 1; shot <= _options.maxShots; ++shot) {
        // Coarse sweep of the whole circle.
        std::vector<float> angles;
        for (float a = -180.0f; a < 180.0f - 1e-3f; a += _options.coarseStep) angles.push_back(a);
        std::vector<Trial> trials;
        for (float a : angles) {
            std::vector<float> shots = prefix;
            shots.push_back(a);
            trials.push_back(Simulate(session, shots));
        }
        std::vector<bool> wins(trials.size());
        for (size_t i = 0; i < trials.size(); ++i) wins[i] = trials[i].won;

        if (auto middle = MiddleOfLongestRun(wins)) {
            // Narrow in around the winning run's middle and take the middle of the fine run.
            const float centre = angles[*middle];
            std::vector<float> fine;
            std::vector<bool> fineWins;
            for (float d = -_options.coarseStep * 2; d <= _options.coarseStep * 2 + 1e-3f;
                 d += _options.fineStep) {
                fine.push_back(Wrap(centre + d));
                std::vector<float> shots = prefix;
                shots.push_back(fine.back());
                fineWins.push_back(Simulate(session, shots).won);
            }
            std::vector<float> candidates;
            if (auto m = MiddleOfLongestRun(fineWins)) candidates.push_back(fine[*m]);
            candidates.push_back(centre);
            for (float pick : candidates) {
                std::vector<float> shots = prefix;
                shots.push_back(std::round(pick * 100.0f) / 100.0f);
                // The same replay `play --headless --seed` makes: a fresh session.
                LevelSession replay(sessionOptions);
                std::string why;
                if (!replay.Load(groupAndLevel, why)) continue;
                replay.QueueShots(shots);
                replay.PlayToEnd(60.0f);
                ++_simulations;
                _shotsSimulated += replay.ShotsFired();
                if (replay.outcome() == LevelSession::Outcome::Won) {
                    return Solution{shots, replay.Stars(), replay.ShotsUsed()};
                }
            }
        }

        // No win with this many shots: keep the shot that kills the most and go on.
        int best = KillScore(1 << 20);
        std::vector<bool> bestRun(trials.size());
        for (const Trial& t : trials) best = std::max(best, KillScore(t.zombiesLeft));
        for (size_t i = 0; i < trials.size(); ++i) bestRun[i] = KillScore(trials[i].zombiesLeft) == best;
        auto keep = MiddleOfLongestRun(bestRun);
        prefix.push_back(angles[keep ? *keep : 0]);
        if (_options.progress) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "shot %d: no win yet; keeping %.2f (%d zombies left), %d simulations", shot,
                          prefix.back(), -best, _simulations);
            _options.progress(line);
        }
    }
    return std::nullopt;
}

std::string LevelSolver::Format(const Solution& s, uint32_t seed) {
    std::ostringstream out;
    out << "angles=";
    for (size_t i = 0; i < s.angles.size(); ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%g", i ? "," : "", s.angles[i]);
        out << buf;
    }
    out << " seed=" << seed;
    return out.str();
}

bool LevelSolver::Parse(const std::string& text, std::vector<float>& angles, uint32_t& seed) {
    angles.clear();
    seed = 0;
    std::istringstream in(text);
    std::string part;
    bool sawAngles = false;
    while (in >> part) {
        if (part.rfind("angles=", 0) == 0) {
            std::istringstream list(part.substr(7));
            std::string a;
            while (std::getline(list, a, ',')) {
                char* end = nullptr;
                float v = std::strtof(a.c_str(), &end);
                if (a.empty() || *end != '\0' || !std::isfinite(v)) return false;
                angles.push_back(v);
            }
            sawAngles = true;
        } else if (part.rfind("seed=", 0) == 0) {
            char* end = nullptr;
            unsigned long v = std::strtoul(part.c_str() + 5, &end, 10);
            if (*end != '\0') return false;
            seed = static_cast<uint32_t>(v);
        } else {
            return false;
        }
    }
    return sawAngles && !angles.empty();
}

}  // namespace Kestrune
