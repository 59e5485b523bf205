#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

struct CommandRun {
    int code;
    std::string output;
};

CommandRun RunKestrune(const std::string& args) {
    const std::string command = std::string(KESTRUNE_BINARY_DIR) + "/kestrune " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    const int status = ::pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

TEST(LanguageOption, RunAndPlayTakeALanguageCodeAndRefuseOthers) {
    for (const std::string command : {"run --headless --frames 1", "play --level Graveyard/L01 --headless"}) {
        const CommandRun bad = RunKestrune(command + " --language en-gb");
        EXPECT_EQ(bad.code, 2) << command;
        EXPECT_NE(bad.output.find("'en-gb' is not a language code (did you mean EN_GB?)"), std::string::npos)
            << bad.output;
        EXPECT_NE(bad.output.find(" PT_BR "), std::string::npos) << "the codes are listed";

        const CommandRun good = RunKestrune(command + " --language JA");
        EXPECT_EQ(good.code, 0) << command << "\n" << good.output;
    }
}

}  // namespace
