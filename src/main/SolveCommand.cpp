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
    nlohmann::json map;
    try {
        std::ifstream in(*file);
        map = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        error = file->string() + ": " + e.what();
        return false;
    }
    auto& props = map["properties"];
    if (!props.is_array()) props = nlohmann::json::array();
    bool replaced = false;
    for (auto& p : props) {
        if (p.value("name", "") == "solution") {
            p["value"] = solution;
            replaced = true;
        }
    }
    if (!replaced) props.push_back({{"name", "solution"}, {"type", "string"}, {"value", solution}});
    std::ofstream out(*file);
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
    int maxShots = 3, seed = 0;
    const bool haveLevel = reader.Value("--level", level);
    reader.Int("--max-shots", maxShots);
    reader.Int("--seed", seed);
    const bool store = reader.Flag("--store");
    const bool quiet = reader.Flag("--quiet");
    if (std::string error = reader.Finish(); !error.empty() || !haveLevel || maxShots < 1) {
        std::fprintf(stderr, "kestrune solve: %s\n",
                     !error.empty() ? error.c_str()
                                    : (haveLevel ? "--max-shots must be at least 1"
                                                 : "--level <group>/<level> is needed"));
        return 2;
    }
    Kestrune::LevelSolver::Options options;
    options.maxShots = maxShots;
    options.seed = static_cast<uint32_t>(seed);
    if (!quiet)
        options.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    Kestrune::LevelSolver solver(options);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto solution = solver.Solve(level, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!error.empty()) {
        std::fprintf(stderr, "kestrune solve: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "%d simulations, %d simulated shots in %.1f s\n", solver.Simulations(),
                 solver.ShotsSimulated(), seconds);
    if (!solution) {
        std::printf("solution: none within %d shots\n", maxShots);
        return 1;
    }
    std::string angles;
    for (size_t i = 0; i < solution->angles.size(); ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%g", i ? "," : "", solution->angles[i]);
        angles += buf;
    }
    std::printf("solution: shots=%d stars=%d angles=%s\n", solution->shots, solution->stars, angles.c_str());
    if (store) {
        if (!StoreSolution(level, Kestrune::LevelSolver::Format(*solution, options.seed), error)) {
            std::fprintf(stderr, "kestrune solve: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

KESTRUNE_COMMAND({"solve", "solve --level <group>/<level> [--max-shots N] [--seed N] [--store] [--quiet]",
                  "searches aim angles for the fewest shots that win; --store keeps the answer in the map",
                  &Solve});
