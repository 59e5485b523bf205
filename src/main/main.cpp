#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/BuildInfo.h"
#include "main/Command.h"

namespace {

void PrintHelp() {
    std::printf("kestrune %s: a physics puzzle shooter\n\n", engine::build::VERSION_TEXT);
    std::printf("Usage:\n  kestrune                 start the game\n");
    std::printf("  kestrune --help          this list\n  kestrune --version       the version\n");
    for (const auto& c : kestrune::cli::Commands()) {
        std::printf("  kestrune %s\n      %s\n", c.usage.c_str(), c.summary.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // No argument: the game itself, in its window, from the start screen.
        for (const auto& c : kestrune::cli::Commands()) {
            if (c.name == "run") return c.run({"--scene", "StartGame"});
        }
        PrintHelp();
        return 0;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp();
        return 0;
    }
    if (first == "--version") {
        std::printf("kestrune %s\n", engine::build::VERSION_TEXT);
        return 0;
    }
    for (const auto& c : kestrune::cli::Commands()) {
        if (c.name == first) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "kestrune: unknown command '%s' (try kestrune --help)\n", first.c_str());
    return 2;
}
