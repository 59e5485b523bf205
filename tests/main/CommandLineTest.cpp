/*
 * Runs the program with real command lines and reads its exit code and output, to pin down how
 * help and option syntax behave. The list of subcommands comes from the overview text itself, so a
 * newly listed command is tested without a change here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/RunKestrune.h"

namespace {

using testing_support::RunKestrune;

// Every subcommand the overview lists answers --help with its own usage, and exits 0.
TEST(CommandLineTest, EverySubcommandExplainsItselfWithHelp) {
    const auto overview = RunKestrune("--help");
    ASSERT_EQ(overview.code, 0) << overview.output;
    std::istringstream lines(overview.output);
    std::vector<std::string> commands;
    for (std::string line; std::getline(lines, line);) {
        // A line such as "  kestrune play --level X" gives "play": the name starts after the
        // prefix and ends at the next space, or at the end of the line if there is none. Lines
        // with a dash there show options of the program itself and are passed over.
        const std::string prefix = "  kestrune ";
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() && line[prefix.size()] != '-')
            commands.push_back(line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()));
    }
    // If the overview's layout changed, the list could come out empty and the loop below would
    // pass without checking anything.
    ASSERT_GE(commands.size(), 5u) << overview.output;
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const auto help = RunKestrune(command + " --help");
        EXPECT_EQ(help.code, 0) << help.output;
        EXPECT_NE(help.output.find("Usage:\n  kestrune " + command), std::string::npos) << help.output;
    }
}

// "--name=value" reads as "--name value", and the log options stand anywhere.
TEST(CommandLineTest, OptionsTakeTheirValueAfterAnEqualsSign) {
    const auto spaced = RunKestrune("play --level Graveyard/L01 --headless --shot 0");
    // One log option stands before the subcommand and one after the last option.
    const auto joined = RunKestrune("-q play --level=Graveyard/L01 --headless --shot=0 -v");
    ASSERT_EQ(spaced.code, 0) << spaced.output;
    EXPECT_EQ(joined.code, 0) << joined.output;
    EXPECT_NE(joined.output.find("result: won"), std::string::npos) << joined.output;

    // The empty value has to count as the value given; the next word, --headless, must not be
    // taken as the level.
    const auto empty = RunKestrune("play --level= --headless");
    EXPECT_NE(empty.code, 0) << empty.output;
    EXPECT_NE(empty.output.find("not ''"), std::string::npos) << empty.output;
}

}  // namespace
