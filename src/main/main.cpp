/*
 * Picks what the program does from its first argument: start the game, print help or the version,
 * or run a registered command. The log-level options are removed before anything else looks at the
 * arguments, so they neither count as a command name nor reach a command. A command gets only the
 * arguments after its name, and its return value becomes the exit code. An unknown name gives exit
 * code 2.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/BuildInfo.h"
#include "main/Command.h"

namespace {

constexpr const char* COMMON_OPTIONS =
    "  -v, --verbose   also print progress messages\n"
    "  -q, --quiet     print errors only\n"
    "  --help          this help\n"
    "Options take their value as --name value or --name=value.\n";

// Prints `text` in lines of at most `width` characters, each indented by `indent`.
void PrintWrapped(const std::string& text, size_t indent, size_t width = 80) {
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word. With indent 6 and 70 characters in the line, a
        // 3-letter word just fits in 80 and a 4-letter word starts a new line. The check for an
        // empty line lets a word longer than the width stand alone without a blank line above it.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            std::printf("%*s%s\n", int(indent), "", line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // After the last word end equals text.size(), so start passes the end and the loop stops.
        start = end + 1;
    }
    if (!line.empty()) std::printf("%*s%s\n", int(indent), "", line.c_str());
}

void PrintCommandHelp(const kestrune::cli::Command& command) {
    std::printf("Usage:\n");
    PrintWrapped("kestrune " + command.usage, 2);
    std::printf("\n");
    PrintWrapped(command.summary, 0);
    std::printf("\nCommon options:\n%s", COMMON_OPTIONS);
}

// Takes the log-level options out of `args`, wherever they stand.
void ApplyLogLevel(std::vector<std::string>& args) {
    engine::LogLevel level = engine::LogLevel::Warning;
    // The lambda holds level by reference, so the choice survives even though the algorithm may
    // copy the predicate.
    std::erase_if(args, [&](const std::string& a) {
        if (a == "-v" || a == "--verbose")
            level = engine::LogLevel::Info;
        else if (a == "-q" || a == "--quiet")
            level = engine::LogLevel::Error;
        else
            return false;
        return true;
    });
    engine::Log::SetMinimumLevel(level);
}

bool AsksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "--help" || a == "-h"; });
}

void PrintHelp() {
    std::printf("kestrune %s: a physics puzzle shooter\n\n", engine::build::VERSION_TEXT);
    std::printf("Usage:\n  kestrune                 start the game\n");
    std::printf("  kestrune --help          this list\n  kestrune --version       the version\n");
    for (const auto& c : kestrune::cli::Commands()) {
        std::printf("  kestrune %s\n", c.name.c_str());
        // Only the part of the summary before the first semicolon is listed; without one, find
        // returns npos and substr keeps the whole text.
        PrintWrapped(c.summary.substr(0, c.summary.find(';')), 6);
    }
    std::printf("\nkestrune COMMAND --help shows a command's options.\n\nCommon options:\n%s",
                COMMON_OPTIONS);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ApplyLogLevel(args);
    if (args.empty()) {
        // No argument: the game itself, in its window, from the start screen.
        for (const auto& c : kestrune::cli::Commands()) {
            // With no arguments left, the game goes through the same "run" command a user could
            // type. If no such command is registered, the help is printed instead.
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
        if (c.name != first) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // A help option anywhere after the command name wins over running it, so the command never
        // sees --help or -h.
        if (AsksForHelp(rest)) {
            PrintCommandHelp(c);
            return 0;
        }
        return c.run(rest);
    }
    std::fprintf(stderr, "kestrune: unknown command '%s' (try kestrune --help)\n", first.c_str());
    return 2;
}
