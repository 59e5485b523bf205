#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "flow/SolutionCheck.h"

namespace {

using namespace Kestrune;

struct CatalogueLevel {
    std::string path;  // "Graveyard/L01"
};

// Every level the catalogue lists, read straight from its file.
std::vector<CatalogueLevel> CatalogueLevels() {
    std::vector<CatalogueLevel> out;
    std::ifstream in(engine::ResourceStore::DefaultRoot() / "Levels" / "_LevelOrder.json");
    const nlohmann::json order = nlohmann::json::parse(in);
    for (const auto& group : order.at("_levelDataGroup")) {
        for (const auto& level : group.at("levels")) {
            out.push_back({group.at("name").get<std::string>() + "/" + level.get<std::string>()});
        }
    }
    return out;
}

class LevelCorpus : public ::testing::TestWithParam<CatalogueLevel> {};

// The stored solution of every level still wins within the level's three-star
// budget, by the check `kestrune verify` makes (replayed in the simulation the
// solver plays, which the solver's own replay ties to `play`): a physics or
// tuning change that breaks a hand-built level fails here.
TEST_P(LevelCorpus, StoredSolutionWinsWithinTheThreeStarBudget) {
    SolutionCheck::Options options;
    options.simulation = true;
    const SolutionCheck::Verdict verdict = SolutionCheck::Verify(GetParam().path, options);
    EXPECT_TRUE(verdict.ok()) << GetParam().path << ": " << verdict.failure;
    // A loose budget is the designer's call; `kestrune verify` lists them.
    if (!verdict.warning.empty()) RecordProperty("warning", verdict.warning);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelCorpus, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& info) {
                             std::string name = info.param.path;
                             for (char& c : name) c = c == '/' ? '_' : c;
                             return name;
                         });

}  // namespace
