/*
 * Searches for a list of aim angles that wins a level, by playing trials of growing length. Solve
 * extends a small beam of shot prefixes by a full circle of coarse angles, lets PickWinner look
 * for a win, and otherwise keeps the best outcomes as the next beam. PickWinner narrows a winning
 * arc with finer trials and accepts it only after a separate replay. MeasureDifficulty reuses the
 * trials to rate the first shot, and Format and Parse turn a solution into text and back. Trial
 * results lie flat, a block of n angles per prefix, so the indexing relies on batches being built
 * in that order.
 */
#include "flow/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "flow/SolutionCheck.h"

namespace Kestrune {
namespace {

// Brings an angle into [-180, 180). fmod keeps the sign of its input, hence the correction: -190
// gives -10, then 350, then 170. 180 itself becomes -180.
float Wrap(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// At two decimals an angle within the circle has at most five significant digits, so it survives
// the %g in Format unchanged.
float RoundToHundredths(float degrees) {
    return std::round(degrees * 100.0f) / 100.0f;
}

// Beam width for the difficulty search: each first angle gets a smaller search.
constexpr int DIFFICULTY_BEAM = 2;
// Winning runs refined and replayed before the solver gives up on a shot count.
constexpr size_t RUNS_TRIED = 3;

using Result = LevelTrials::Result;

// Maximal runs of equal results round the circle, each as (first, length).
std::vector<LevelSolver::Run> EqualRuns(const std::vector<Result>& results, size_t offset, size_t n) {
    std::vector<LevelSolver::Run> runs;
    // n stands for "no boundary found". Starting where an entry differs from the one before it
    // keeps a run across the array's end in one piece: for A A B A the start is 2 and the runs are
    // (2, 1) and (3, 3).
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
        if (!(results[offset + i] == results[offset + (i + n - 1) % n])) {
            start = i;
            break;
        }
    }
    // With no boundary the whole circle has one result, and the walk below would have no place to
    // begin.
    if (start == n) return {{0, n}};
    size_t i = start;
    // The run lengths add up to n, so the walk lands exactly on start again. The test comes last
    // because i equals start on entry too.
    do {
        size_t length = 1;
        while (length < n && results[offset + (i + length) % n] == results[offset + i]) ++length;
        runs.push_back({i, length});
        i = (i + length) % n;
    } while (i != start);
    return runs;
}

}  // namespace

// Groups the entries that satisfy the predicate into circular runs, widest first. The predicate is
// asked several times about the same index, so it must answer the same each time.
std::vector<LevelSolver::Run> LevelSolver::Runs(size_t n, const std::function<bool(size_t)>& in) {
    std::vector<Run> runs;
    if (n == 0) return runs;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) count += in(i) ? 1 : 0;
    // A full circle has no entry with an outside neighbour before it, so the loop below would
    // report nothing.
    if (count == n) return {{0, n}};
    for (size_t start = 0; start < n; ++start) {
        if (!in(start) || in((start + n - 1) % n)) continue;  // runs begin after an entry outside
        size_t length = 0;
        while (length < n && in((start + length) % n)) ++length;
        runs.push_back({start, length});
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.length > b.length; });
    return runs;
}

// The count is rounded and the circle divided evenly by it, so the real spacing can differ a
// little from step: 7 gives 51 angles about 7.06 apart. The last one stops a spacing short of 180,
// which is the same direction as -180.
std::vector<float> LevelSolver::Sweep(float step) const {
    std::vector<float> angles;
    const int n = std::max(1, static_cast<int>(std::lround(360.0f / step)));
    for (int i = 0; i < n; ++i)
        angles.push_back(-180.0f + 360.0f * static_cast<float>(i) / static_cast<float>(n));
    return angles;
}

void LevelSolver::Report(const std::string& line) const {
    if (_options.progress) _options.progress(line);
}

// Returns the first confirmed solution, trying one shot before two and so on up to maxShots.
// Running out of shots also gives nullopt, but only loading is handed error to fill in.
std::optional<LevelSolver::Solution> LevelSolver::Solve(const std::string& groupAndLevel,
                                                        std::string& error) {
    LevelTrials::Options trialOptions;
    trialOptions.seed = _options.seed;
    trialOptions.resourceRoots = _options.resourceRoots;
    trialOptions.workers = _options.workers;
    LevelTrials trials(trialOptions);
    _workers = trials.WorkerCount();
    if (!trials.Load(groupAndLevel, error)) return std::nullopt;

    const std::vector<float> angles = Sweep(_options.coarseStep);
    const size_t n = angles.size();
    // One node without shots lets the first shot go through the same loop as later ones.
    std::vector<Node> beam{Node{}};
    std::optional<Solution> found;
    for (int shot = 1; shot <= _options.maxShots && !found; ++shot) {
        // Trial p * n + i is prefix p followed by angle i: with 360 angles, prefix 2 and angle 5
        // are at 725.
        std::vector<std::vector<float>> batch;
        batch.reserve(beam.size() * n);
        for (const Node& node : beam) {
            for (float a : angles) {
                batch.push_back(node.shots);
                batch.back().push_back(a);
            }
        }
        const std::vector<Result> results = trials.PlayAll(batch);
        found = PickWinner(trials, groupAndLevel, beam, angles, results);
        if (found) break;

        // No win with this many shots: the best few distinct outcomes go on.
        std::vector<Node> next;
        for (size_t p = 0; p < beam.size(); ++p) {
            for (const Run& run : EqualRuns(results, p * n, n)) {
                if (results[p * n + run.first].lost) continue;  // no shot follows a lost level
                Node node;
                node.shots = beam[p].shots;
                // The middle of the run is farthest from the angles where the outcome changes. The
                // index may pass the end: first 358 and length 5 of 360 give 360, which wraps to
                // 0.
                node.shots.push_back(angles[(run.first + run.length / 2) % n]);
                node.result = results[p * n + run.first];
                node.width = run.length;
                next.push_back(std::move(node));
            }
        }
        // Better results come first, and among equal ones the wider run, which leaves more room
        // for aiming error.
        std::stable_sort(next.begin(), next.end(), [](const Node& a, const Node& b) {
            if (!(a.result == b.result)) return b.result < a.result;
            return a.width > b.width;
        });
        if (next.size() > static_cast<size_t>(_options.beamWidth))
            next.resize(static_cast<size_t>(_options.beamWidth));
        beam = std::move(next);
        // The beam is empty when every trial lost the level, so front() is guarded below.
        char line[200];
        std::snprintf(
            line, sizeof line,
            "shot %d: no win yet; best keeps %d killed, %d ammo, %d damage, %d changed; %ld simulations",
            shot, beam.empty() ? 0 : beam.front().result.zombiesKilled,
            beam.empty() ? 0 : beam.front().result.ammoGained,
            beam.empty() ? 0 : beam.front().result.damageDealt,
            beam.empty() ? 0 : beam.front().result.objectsChanged, trials.Simulations());
        Report(line);
    }
    if (found && _options.measureDifficulty) {
        // The budget never drops below the solution's own shots: with 2 found and maxShots 4, a
        // stars budget of 5 gives 4 and one of 1 gives 2.
        const int budget = std::max(found->shots, std::min(trials.StarsBudget(), _options.maxShots));
        _difficulty = MeasureDifficulty(trials, budget);
    }
    // Read after the difficulty search so that its trials are counted too.
    _simulations = trials.Simulations();
    _shotsSimulated = trials.ShotsSimulated();
    return found;
}

// Takes the widest winning runs over all prefixes, finds their edges at the fine step, aims at the
// middle and confirms by replay. With nullopt, Solve goes on to one shot more.
std::optional<LevelSolver::Solution> LevelSolver::PickWinner(LevelTrials& trials, const std::string& level,
                                                             const std::vector<Node>& beam,
                                                             const std::vector<float>& angles,
                                                             const std::vector<Result>& results) {
    const size_t n = angles.size();
    struct Candidate {
        size_t parent;
        Run run;
    };
    std::vector<Candidate> candidates;
    for (size_t p = 0; p < beam.size(); ++p) {
        // Only winning matters here, so neighbouring wins with different results share a run,
        // unlike in EqualRuns.
        for (const Run& run : Runs(n, [&](size_t i) { return results[p * n + i].won; })) {
            candidates.push_back({p, run});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.run.length > b.run.length; });
    if (candidates.size() > RUNS_TRIED) candidates.resize(RUNS_TRIED);

    const float coarse = 360.0f / static_cast<float>(n);
    // Fine intervals per coarse gap: a gap of 1 at a fine step of 0.1 gives 10, so 9 trials inside
    // it. With 1 there are none and the coarse edges stand.
    const int steps = std::max(1, static_cast<int>(std::lround(coarse / _options.fineStep)));
    for (const Candidate& c : candidates) {
        const std::vector<float>& prefix = beam[c.parent].shots;
        // These values stay when every angle wins: there is no edge to find.
        float middle = 0.0f, range = 360.0f;
        if (c.run.length < n) {
            // The true edges lie between the last losing and the first winning
            // coarse angle at each end: sweep both gaps at the fine step.
            const float low = angles[c.run.first] - coarse;                   // loses
            const float high = angles[(c.run.first + c.run.length - 1) % n];  // the next coarse one loses
            std::vector<std::vector<float>> batch;
            // The low gap fills fine[0] to fine[steps - 2], and the high gap follows from
            // fine[steps - 1].
            for (int k = 1; k < steps; ++k) {
                batch.push_back(prefix);
                batch.back().push_back(
                    Wrap(low + static_cast<float>(k) * coarse / static_cast<float>(steps)));
            }
            for (int k = 1; k < steps; ++k) {
                batch.push_back(prefix);
                batch.back().push_back(
                    Wrap(high + static_cast<float>(k) * coarse / static_cast<float>(steps)));
            }
            const std::vector<Result> fine = trials.PlayAll(batch);
            // Inward from each losing end, the edge is where the wins start for good.
            float lowEdge = angles[c.run.first];
            // Walks from the winning end towards the losing one and stops at the first loss. With
            // low at 20, ten steps and wins at k = 4, 7, 8 and 9, the edge is 20.7; the lone win
            // at 4 is left out.
            for (int k = steps - 1; k >= 1 && fine[static_cast<size_t>(k - 1)].won; --k) {
                lowEdge = low + static_cast<float>(k) * coarse / static_cast<float>(steps);
            }
            float highEdge = high;
            // Step k of the high gap is at (steps - 1) + (k - 1), hence steps - 2 + k.
            for (int k = 1; k < steps && fine[static_cast<size_t>(steps - 2 + k)].won; ++k) {
                highEdge = high + static_cast<float>(k) * coarse / static_cast<float>(steps);
            }
            // Unwrapped: a run across -180 has its high end past 180.
            const float lowUnwrapped = lowEdge;
            // Edges at 177.5 and -178.5 become 177.5 and 181.5, giving a middle of 179.5 and a
            // range of 4. Averaging them as they were would aim the opposite way.
            float highUnwrapped = highEdge;
            while (highUnwrapped < lowUnwrapped) highUnwrapped += 360.0f;
            // Rounded before it is tried, so the angle tested is the very one reported.
            middle = RoundToHundredths(Wrap((lowUnwrapped + highUnwrapped) / 2.0f));
            range = highUnwrapped - lowUnwrapped;
        }
        std::vector<float> shots = prefix;
        shots.push_back(middle);
        if (!trials.Play(shots).won) {
            // The range has holes at the fine step: the coarse middle won already.
            shots.back() = angles[(c.run.first + c.run.length / 2) % n];
            // The fine edges no longer describe this angle, so the range falls back to the coarse
            // count: three wins at a spacing of 1 give 3.
            range = coarse * static_cast<float>(c.run.length);
        }
        // A solution counts once a fresh replay, as `play` makes it, wins with these very shots.
        SolutionCheck::Options check;
        check.resourceRoots = _options.resourceRoots;
        const SolutionCheck::Replay replay = SolutionCheck::Play(level, shots, _options.seed, check);
        // Requiring the same number of shots also rules out a win that came before the list was
        // used up, so the solution's shot count matches its angles.
        if (replay.outcome == LevelSession::Outcome::Won &&
            replay.shotsUsed == static_cast<int>(shots.size())) {
            return Solution{shots, replay.stars, replay.shotsUsed, range};
        }
        char line[200];
        std::snprintf(line, sizeof line, "a win at %.2f was not confirmed by the replay (%s); trying another",
                      shots.back(), replay.resultLine.c_str());
        Report(line);
    }
    return std::nullopt;
}

// Gives the share of first angles from which a win turns up within budget shots: 90 of 360 is
// 0.25. Each first angle has its own narrow search, so one that could win may be missed and the
// share errs low.
float LevelSolver::MeasureDifficulty(LevelTrials& trials, int budget) {
    const std::vector<float> first = Sweep(std::max(_options.difficultyStep, _options.coarseStep));
    const std::vector<float>& angles = first;
    const size_t n = angles.size();
    std::vector<std::vector<float>> batch;
    for (float a : first) batch.push_back({a});
    std::vector<Result> results = trials.PlayAll(batch);
    std::vector<bool> wins(first.size());
    std::vector<std::vector<Node>> beams(first.size());
    for (size_t r = 0; r < first.size(); ++r) {
        wins[r] = results[r].won;
        // A first shot that loses keeps an empty beam and gets no further trials.
        if (!results[r].lost) beams[r] = {Node{{first[r]}, results[r], 1}};
    }
    for (int shot = 2; shot <= budget; ++shot) {
        batch.clear();
        // Roots that have won or died add no blocks, so a block's number doesn't tell its root. If
        // root 0 has won and roots 1 and 2 hold two nodes and one, block 2 belongs to root 2.
        std::vector<std::pair<size_t, size_t>> owner;  // (root, node) of each block of n trials
        for (size_t r = 0; r < first.size(); ++r) {
            if (wins[r]) continue;
            for (size_t k = 0; k < beams[r].size(); ++k) {
                owner.push_back({r, k});
                for (float a : angles) {
                    batch.push_back(beams[r][k].shots);
                    batch.back().push_back(a);
                }
            }
        }
        // Nothing is left to extend: each root has already won or has no live node.
        if (batch.empty()) break;
        results = trials.PlayAll(batch);
        // Collected apart from beams, because later blocks of the same root still read their
        // prefixes there.
        std::vector<std::vector<Node>> next(first.size());
        for (size_t b = 0; b < owner.size(); ++b) {
            const auto [r, k] = owner[b];
            for (size_t i = 0; i < n; ++i) wins[r] = wins[r] || results[b * n + i].won;
            for (const Run& run : EqualRuns(results, b * n, n)) {
                if (results[b * n + run.first].lost) continue;
                Node node{beams[r][k].shots, results[b * n + run.first], run.length};
                node.shots.push_back(angles[(run.first + run.length / 2) % n]);
                next[r].push_back(std::move(node));
            }
        }
        for (size_t r = 0; r < first.size(); ++r) {
            std::stable_sort(next[r].begin(), next[r].end(), [](const Node& a, const Node& b) {
                if (!(a.result == b.result)) return b.result < a.result;
                return a.width > b.width;
            });
            // Cut per root, so a strong first angle can't crowd out the others.
            if (next[r].size() > DIFFICULTY_BEAM) next[r].resize(DIFFICULTY_BEAM);
            beams[r] = std::move(next[r]);
        }
    }
    const auto won = std::count(wins.begin(), wins.end(), true);
    return static_cast<float>(won) / static_cast<float>(first.size());
}

// Writes, for example, "angles=45.5,-120.25 seed=7", which Parse reads back.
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

// Accepts the parts in either order, with seed 0 when none is given; an unknown part fails the
// whole text. Both outputs are reset at the start and may be partly filled on failure. Spaces
// separate parts, so "angles=10, 20" is refused at "20".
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
                // An empty item, as in "10,,20", needs its own test: strtof stops at its
                // terminator, which looks like a complete number. isfinite refuses "inf", "nan"
                // and values too large for a float.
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
    // A bare "angles=" adds no item, so having seen the key isn't enough.
    return sawAngles && !angles.empty();
}

}  // namespace Kestrune
