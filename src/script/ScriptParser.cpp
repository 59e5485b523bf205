/*
 * Turns script text into a list of steps, collecting a message for every line that does not parse.
 * ParseFile reads the file and hands its text to Parse, which cleans up each line and passes it to
 * ParseCommand. That picks the step's kind from the first word and leaves the argument to a small
 * checker, which either accepts it or explains the refusal in `why`. A bad line does not stop the
 * parse, so steps and errors can both be filled.
 */
#include "script/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Kestrune {
namespace {

// Used for the unknown-command message alone; a command added to ParseCommand must be added here
// by hand.
constexpr const char* COMMAND_LIST = "tap, shoot, wait, key, expect, expect-level, screenshot, tokens";

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The number must fill the whole text: "1.5s" stops at the 's' and is refused. from_chars also
// reads "inf" and "nan", which the finite check turns away.
bool ParseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') ++begin;  // from_chars takes no plus sign
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A text argument as written: surrounding double quotes are taken off.
bool Unquote(const std::string& argument, std::string& out, std::string& why) {
    // The length check keeps a lone '"' from counting as both opening and closing quote; it falls
    // to the next branch and is reported as unclosed.
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
        out = argument.substr(1, argument.size() - 2);
    } else if (!argument.empty() && argument.front() == '"') {
        why = "the quoted text has no closing '\"'";
        return false;
    } else {
        out = argument;
    }
    // Catches a missing argument as well as a pair of quotes with nothing between them.
    if (out.empty()) why = "needs the text to look for";
    return !out.empty();
}

bool ParsePath(const std::string& path, std::string& out, std::string& why) {
    out = path;
    if (out.empty()) {
        why = "'#' must be followed by an object path, for example #Canvas/Menu/Play";
        return false;
    }
    // A slash at either end or two in a row would leave a name of no characters, which no lookup
    // could sensibly match.
    if (out.front() == '/' || out.back() == '/' || out.find("//") != std::string::npos) {
        why = "the object path '" + out + "' has an empty name in it";
        return false;
    }
    return true;
}

bool ParseLevel(const std::string& argument, std::string& why) {
    const size_t slash = argument.find('/');
    // Exactly one slash with text on both sides, and no blanks. In "Graveyard/L01" the slash is at
    // 9 of 13 characters, so it passes; "/L01", "Graveyard/" and "A/B/C" do not.
    if (slash == std::string::npos || slash == 0 || slash + 1 == argument.size() ||
        argument.find('/', slash + 1) != std::string::npos || argument.find(' ') != std::string::npos) {
        why = "needs a level as GROUP/LEVEL, for example Graveyard/L01";
        return false;
    }
    return true;
}

bool ParseScreenshotName(const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "needs a picture name, for example 'screenshot win'";
        return false;
    }
    // The name becomes part of a file name, so slashes are refused. The characters are taken as
    // unsigned because isalnum is undefined for negative values.
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) {
            why = "a picture name is letters, digits, '-', '_' and '.', not '" + name + "'";
            return false;
        }
    }
    return true;
}

// One command line (not blank, not a comment) into `step`; false with `why`.
bool ParseCommand(const std::string& line, const ScriptParser::Options& options, ScriptStep& step,
                  std::string& why) {
    // Without a blank, `gap` is npos: the whole line is the command and the argument is empty.
    const size_t gap = line.find_first_of(" \t");
    const std::string command = line.substr(0, gap);
    const std::string argument = gap == std::string::npos ? std::string() : Trim(line.substr(gap));

    if (command == "tap") {
        // Tested before the quotes come off, so `tap "#1"` looks for a label reading #1, while
        // `tap #1` is an object path.
        if (!argument.empty() && argument.front() == '#') {
            step.kind = ScriptStep::Kind::TapPath;
            return ParsePath(argument.substr(1), step.text, why);
        }
        step.kind = ScriptStep::Kind::Tap;
        if (argument.empty()) {
            why = "needs a label's text (tap Play) or an object path (tap #Canvas/Play)";
            return false;
        }
        return Unquote(argument, step.text, why);
    }
    if (command == "shoot" || command == "wait") {
        const bool shoot = command == "shoot";
        step.kind = shoot ? ScriptStep::Kind::Shoot : ScriptStep::Kind::Wait;
        // An empty argument fails here too, so a missing number needs no case of its own.
        if (!ParseNumber(argument, step.number)) {
            why = shoot ? "needs an aim angle in degrees (0 right, counter-clockwise), not '" + argument + "'"
                        : "needs a number of seconds, not '" + argument + "'";
            return false;
        }
        if (!shoot && step.number < 0) {
            why = "cannot wait a negative time";
            return false;
        }
        return true;
    }
    if (command == "key") {
        step.kind = ScriptStep::Kind::KeyBack;
        if (argument != "back") {
            why = "knows only the back key ('key back'), not '" + argument + "'";
            return false;
        }
        return true;
    }
    if (command == "expect") {
        step.kind = ScriptStep::Kind::Expect;
        return Unquote(argument, step.text, why);
    }
    if (command == "expect-level") {
        step.kind = ScriptStep::Kind::ExpectLevel;
        step.text = argument;
        return ParseLevel(argument, why);
    }
    if (command == "screenshot") {
        step.kind = ScriptStep::Kind::Screenshot;
        step.text = argument;
        // The name is checked before the folder, so a bad name is reported as such even when
        // screenshots are not allowed.
        if (!ParseScreenshotName(argument, why)) return false;
        if (!options.screenshotsAllowed) {
            why = "needs a folder to save into: run with --screenshots DIR";
            return false;
        }
        return true;
    }
    if (command == "tokens") {
        step.kind = ScriptStep::Kind::Tokens;
        // Whole numbers up to 1000000 are exact in a float, so the runner can cast the value to
        // int without loss.
        if (!ParseNumber(argument, step.number) || step.number < 0 ||
            step.number != std::floor(step.number) || step.number > 1e6f) {
            why = "needs a whole number of tokens from 0 to 1000000, not '" + argument + "'";
            return false;
        }
        return true;
    }
    why = "unknown command '" + command + "'; the commands are " + COMMAND_LIST;
    return false;
}

}  // namespace

std::string ScriptParser::Where(const std::string& fileName, const ScriptStep& step) {
    return fileName + ":" + std::to_string(step.line) + ": " + step.source;
}

bool ScriptParser::Parse(const std::string& text, const Options& options, std::vector<ScriptStep>& steps,
                         std::vector<std::string>& errors) {
    steps.clear();
    errors.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count as well, so the number matches what an editor shows.
        ++number;
        // getline takes off the '\n' alone and Trim knows just blanks and tabs, so a Windows line
        // ending would otherwise stay in the argument.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A byte-order mark is what some editors put before the first line.
        if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        const std::string line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        ScriptStep step;
        step.line = number;
        step.source = line;
        std::string why;
        if (ParseCommand(line, options, step, why)) {
            steps.push_back(std::move(step));
        } else {
            errors.push_back(Where(options.fileName, step) + ": " + why);
        }
    }
    // A text with nothing but blanks and comments is a success with no steps.
    return errors.empty();
}

bool ScriptParser::ParseFile(const std::filesystem::path& file, bool screenshotsAllowed,
                             std::vector<ScriptStep>& steps, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Cleared so that steps from an earlier parse are not left beside the error.
        steps.clear();
        errors = {"cannot read the script '" + file.string() + "'"};
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), {file.string(), screenshotsAllowed}, steps, errors);
}

}  // namespace Kestrune
