#include <gtest/gtest.h>

#include "engine/core/NearestNames.h"

namespace {

TEST(NearestNames, SuggestsSlipsNearestFirstAndNothingFarOff) {
    const std::vector<std::string> known = {"health", "healthMeter", "heal", "shotCount", "stars3", "stars2"};
    struct Case {
        const char* word;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"helth", {"health"}},             // a letter left out; "heal" is three edits off
        {"shotcount", {"shotCount"}},      // letter case is no difference
        {"stars4", {"stars3", "stars2"}},  // ties keep the known order
        {"zzzzzz", {}},                    // nothing near
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::NearestNames(c.word, known), c.expected) << c.word;
    }
    EXPECT_EQ(engine::DidYouMean("stars4", known), "; did you mean 'stars3' or 'stars2'?");
    EXPECT_EQ(engine::DidYouMean("zzzzzz", known), "");
}

}  // namespace
