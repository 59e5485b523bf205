/*
 * Keeps the sorted list of subcommands and reads their arguments. ArgReader splits the arguments
 * once, then each query marks what it consumes in _used, which runs parallel to _args. The first
 * error is kept until Finish, which also reports leftovers, so Finish has to come after all other
 * queries.
 */
#include "main/Command.h"

#include <algorithm>
#include <charconv>

namespace kestrune::cli {

// A local static is built on first use, so commands can register during static initialization,
// whatever order the files are initialized in.
std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

bool RegisterCommand(Command command) {
    Commands().push_back(std::move(command));
    std::sort(Commands().begin(), Commands().end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return true;
}

ArgReader::ArgReader(std::vector<std::string> args) {
    // "--name=value" reads as "--name value"; a lone "-" or a negative number stays whole.
    for (std::string& arg : args) {
        const size_t equals = arg.find('=');
        // The name needs at least one character after the dashes, so "--=x" stays whole. Only the
        // first equals sign splits: "--a=b=c" becomes "--a" and "b=c".
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos && equals > 2) {
            _args.push_back(arg.substr(0, equals));
            _args.push_back(arg.substr(equals + 1));
        } else {
            _args.push_back(std::move(arg));
        }
    }
    _used.assign(_args.size(), false);
}

bool ArgReader::Flag(const std::string& name) {
    bool found = false;
    for (size_t i = 0; i < _args.size(); ++i) {
        if (!_used[i] && _args[i] == name) {
            _used[i] = true;
            found = true;
        }
    }
    return found;
}

bool ArgReader::Value(const std::string& name, std::string& out) {
    for (size_t i = 0; i < _args.size(); ++i) {
        if (_used[i] || _args[i] != name) continue;
        _used[i] = true;
        if (i + 1 >= _args.size() || _used[i + 1]) {
            if (_error.empty()) _error = name + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like, so "--shot -30" yields "-30".
        _used[i + 1] = true;
        out = _args[i + 1];
        return true;
    }
    return false;
}

bool ArgReader::Int(const std::string& name, int& out) {
    std::string text;
    if (!Value(name, text)) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number, so "12x" fails. On failure out keeps the caller's default.
    if (ec != std::errc() || end != text.data() + text.size()) {
        if (_error.empty()) _error = name + " needs a whole number, not '" + text + "'";
        return false;
    }
    out = v;
    return true;
}

std::vector<std::string> ArgReader::Values(const std::string& name) {
    std::vector<std::string> out;
    std::string v;
    while (Value(name, v)) out.push_back(v);
    return out;
}

// Call this after the options that take values; until those are consumed, their values would be
// picked up here. A lone "-" counts as a positional, while "-5" is left for Finish to report.
std::vector<std::string> ArgReader::Positionals() {
    std::vector<std::string> out;
    for (size_t i = 0; i < _args.size(); ++i) {
        if (!_used[i] && !(_args[i].size() > 1 && _args[i][0] == '-')) {
            _used[i] = true;
            out.push_back(_args[i]);
        }
    }
    return out;
}

std::string ArgReader::Finish() {
    if (!_error.empty()) return _error;
    for (size_t i = 0; i < _args.size(); ++i) {
        if (!_used[i]) return "unknown argument '" + _args[i] + "'";
    }
    return "";
}

}  // namespace kestrune::cli
