#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace testing_support {

// What the kestrune program printed (stdout and stderr together) and its exit code.
struct CommandRun {
    int code;
    std::string output;
};

// Runs the built program with `args` as a shell would.
inline CommandRun RunKestrune(const std::string& args) {
    const std::string command = std::string(KESTRUNE_BINARY_DIR) + "/kestrune " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    const int status = ::pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

}  // namespace testing_support
