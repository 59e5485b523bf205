#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestrune::cli {

// A subcommand of the kestrune program. Each lives in its own file and
// registers itself with KESTRUNE_COMMAND.
struct Command {
    std::string name;     // "run", "save"
    std::string usage;    // "run --scene <template> [--headless] [--frames N]"
    std::string summary;  // one line for --help
    std::function<int(const std::vector<std::string>& args)> run;  // args after the name
};

std::vector<Command>& Commands();
bool RegisterCommand(Command command);

// Reads "--flag value" (or "--flag=value") options; reports what is wrong with the arguments.
class ArgReader {
public:
    explicit ArgReader(std::vector<std::string> args);
    bool Flag(const std::string& name);  // present or not; consumes it
    // The value after `name`; false when absent. An error when present without a value.
    bool Value(const std::string& name, std::string& out);
    bool Int(const std::string& name, int& out);
    std::vector<std::string> Values(const std::string& name);  // every occurrence
    // What is left that is not an option.
    std::vector<std::string> Positionals();
    // Empty when every argument was understood; else the message to print.
    std::string Finish();
    const std::string& Error() const { return _error; }

private:
    std::vector<std::string> _args;
    std::vector<bool> _used;
    std::string _error;
};

}  // namespace kestrune::cli

#define KESTRUNE_COMMAND_CONCAT_INNER(a, b) a##b
#define KESTRUNE_COMMAND_CONCAT(a, b) KESTRUNE_COMMAND_CONCAT_INNER(a, b)
#define KESTRUNE_COMMAND(...)                                                                \
    [[maybe_unused]] static const bool KESTRUNE_COMMAND_CONCAT(kestruneCommand_, __LINE__) = \
        ::kestrune::cli::RegisterCommand(__VA_ARGS__)
