/*
 * Searches for aim angles that win a level and can write the answer back into its map file.
 * Solve() validates the options, hands them to LevelSolver, times the search and prints the
 * result; with --store, StoreSolution then edits the map's JSON in place. Progress, timing and
 * errors go to stderr and the solution and difficulty lines to stdout, so a script can capture the
 * answer alone. Exit status 2 means bad arguments, and 1 a failed search, no solution within the
 * shot limit, or a map that could not be updated.
 */
#include <chrono>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "flow/LevelSolver.h"
#include "main/Command.h"

namespace {

// Writes the solution into the map's "solution" property, keeping the rest of the file.
bool StoreSolution(const std::string& groupAndLevel, const std::string& solution, std::string& error) {
    engine::ResourceStore store({engine::ResourceStore::DefaultRoot()});
    auto file = store.Find("Levels/" + groupAndLevel, ".tmj");
    if (!file) {
        error = "no map file for '" + groupAndLevel + "'";
        return false;
    }
    // Ordered, so the map keeps the key order Tiled and tools/make-levels wrote.
    nlohmann::ordered_json map;
    // A file that cannot be opened also ends up in the catch, because parsing empty input throws.
    // The stream lives inside this block so that it is closed before the same path is opened for
    // writing below.
    try {
        std::ifstream in(*file);
        map = nlohmann::ordered_json::parse(in);
    } catch (const std::exception& e) {
        error = file->string() + ": " + e.what();
        return false;
    }
    // Indexing creates a null entry when the map has no properties, and the next line turns that,
    // or anything else that is not an array, into an empty array.
    auto& props = map["properties"];
    if (!props.is_array()) props = nlohmann::ordered_json::array();
    bool replaced = false;
    // The loop does not stop at the first match, so if the name occurs twice both entries get the
    // new value.
    for (auto& p : props) {
        if (p.value("name", "") == "solution") {
            p["value"] = solution;
            replaced = true;
        }
    }
    if (!replaced) props.push_back({{"name", "solution"}, {"type", "string"}, {"value", solution}});
    std::ofstream out(*file);
    // Indents by one space per level.
    out << map.dump(1) << "\n";
    if (!out) {
        error = "could not write " + file->string();
        return false;
    }
    return true;
}

int Solve(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    std::string level;
    int maxShots = 3, seed = 0, workers = 0, beam = 4;
    const bool haveLevel = reader.Value("--level", level);
    reader.Int("--max-shots", maxShots);
    reader.Int("--seed", seed);
    reader.Int("--workers", workers);
    reader.Int("--beam", beam);
    const bool store = reader.Flag("--store");
    const bool quiet = reader.Flag("--quiet");
    const bool noDifficulty = reader.Flag("--no-difficulty");
    std::string error = reader.Finish();
    // Each check runs only while error is empty, so the first problem found is the one reported.
    if (error.empty() && !haveLevel) error = "--level <group>/<level> is needed";
    if (error.empty() && maxShots < 1) error = "--max-shots must be at least 1";
    if (error.empty() && (workers < 0 || beam < 1))
        error = "--workers must be 0 (every core) or more, --beam 1 or more";
    if (!error.empty()) {
        std::fprintf(stderr, "kestrune solve: %s\n", error.c_str());
        return 2;
    }
    Kestrune::LevelSolver::Options options;
    options.maxShots = maxShots;
    options.seed = static_cast<uint32_t>(seed);
    options.workers = workers;
    options.beamWidth = beam;
    options.measureDifficulty = !noDifficulty;
    if (!quiet)
        options.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    Kestrune::LevelSolver solver(options);
    // A steady clock keeps the measured time right if the system clock is changed during a long
    // search.
    const auto start = std::chrono::steady_clock::now();
    auto solution = solver.Solve(level, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A failed search and a search that found nothing are different results: the first fills
    // error, the second leaves it empty and returns no solution, which is handled further down.
    if (!error.empty()) {
        std::fprintf(stderr, "kestrune solve: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "%ld simulations, %ld simulated shots in %.1f s on %d workers\n",
                 solver.Simulations(), solver.ShotsSimulated(), seconds, solver.Workers());
    if (!solution) {
        std::printf("solution: none within %d shots\n", maxShots);
        return 1;
    }
    std::string angles;
    for (size_t i = 0; i < solution->angles.size(); ++i) {
        char buf[32];
        // The comma goes before every angle but the first, so 45 and 62.5 give "45,62.5". %g keeps
        // six significant digits, so 62.123456 prints as 62.1235.
        std::snprintf(buf, sizeof buf, "%s%g", i ? "," : "", solution->angles[i]);
        angles += buf;
    }
    std::printf("solution: shots=%d stars=%d angles=%s\n", solution->shots, solution->stars, angles.c_str());
    // A negative difficulty means there is no measurement to show, and the line is left out.
    if (solver.Difficulty() >= 0) {
        std::printf(
            "difficulty: %.2f of first-shot angles still win within the budget; last shot's range %.2f "
            "degrees\n",
            solver.Difficulty(), solution->rangeDegrees);
    }
    if (store) {
        // The stored text comes from the solution itself and not from the rounded angles printed
        // above, and it is formatted together with the seed used for the search.
        if (!StoreSolution(level, Kestrune::LevelSolver::Format(*solution, options.seed), error)) {
            std::fprintf(stderr, "kestrune solve: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

KESTRUNE_COMMAND(
    {"solve",
     "solve --level <group>/<level> [--max-shots N] [--seed N] [--workers N] [--beam N] "
     "[--no-difficulty] [--store] [--quiet]",
     "searches aim angles for the fewest shots that win, over every core (--workers 0) and keeping "
     "the best --beam states after each shot; reports the share of first-shot angles that still "
     "win within the three-star budget (difficulty); --store keeps the answer in the map",
     &Solve});
