#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "script/ScriptStep.h"

namespace Kestrune {

// Reads a play-through script: one command a line, blank lines skipped, a line
// whose first non-blank character is '#' a comment (not a '#' further on: it
// starts an object path in `tap #Canvas/Play`). A text argument may be written
// in double quotes to keep blanks at its ends or a leading '#'.
//
//   tap Play                 tap #Canvas/Menu/Play
//   shoot 32.5               wait 1.5
//   key back                 expect Level complete!
//   expect-level Graveyard/L01
//   screenshot win           (needs a screenshots folder)
//
// The whole text is checked before anything runs, so a typo on line 40 fails
// at once; every bad line is reported, each as "file:line: the line: what is wrong".
class ScriptParser {
public:
    struct Options {
        std::string fileName = "script";  // named in the messages
        bool screenshotsAllowed = false;  // `screenshot` needs a folder to save into
    };

    // False with one message a bad line in `errors`; `steps` holds the good lines.
    static bool Parse(const std::string& text, const Options& options, std::vector<ScriptStep>& steps,
                      std::vector<std::string>& errors);
    // The same for a file; a file that cannot be read is one error naming it.
    static bool ParseFile(const std::filesystem::path& file, bool screenshotsAllowed,
                          std::vector<ScriptStep>& steps, std::vector<std::string>& errors);

    // "file:12: tap Play" (the step as it appears in messages).
    static std::string Where(const std::string& fileName, const ScriptStep& step);
};

}  // namespace Kestrune
