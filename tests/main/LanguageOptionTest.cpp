/*
 * Checks that both run and play accept a known language code and refuse a misspelt one with a
 * suggestion and the list of codes.
 */
#include <gtest/gtest.h>

#include "support/RunKestrune.h"

using testing_support::CommandRun;
using testing_support::RunKestrune;

namespace {

TEST(LanguageOption, RunAndPlayTakeALanguageCodeAndRefuseOthers) {
    for (const std::string command : {"run --headless --frames 1", "play --level Graveyard/L01 --headless"}) {
        const CommandRun bad = RunKestrune(command + " --language en-gb");
        EXPECT_EQ(bad.code, 2) << command;
        EXPECT_NE(bad.output.find("'en-gb' is not a language code (did you mean EN_GB?)"), std::string::npos)
            << bad.output;
        // The spaces on both sides make this match a separate entry in the list.
        EXPECT_NE(bad.output.find(" PT_BR "), std::string::npos) << "the codes are listed";

        // The same command with a valid code succeeds, so the refusal above came from the code
        // alone.
        const CommandRun good = RunKestrune(command + " --language JA");
        EXPECT_EQ(good.code, 0) << command << "\n" << good.output;
    }
}

}  // namespace
