/*
 * Pins down the script language by feeding text to ScriptParser::Parse and comparing the steps and
 * error messages it fills in. Two tables run one line at a time, the first through valid commands
 * and the second through invalid ones. A longer script then checks line numbers and that parsing
 * carries on past a bad line. The flag next to the file name tells the parser whether screenshots
 * have a folder to go to; without one, a screenshot line is an error.
 */
#include "script/ScriptParser.h"

#include <gtest/gtest.h>

namespace Kestrune {
namespace {

using Kind = ScriptStep::Kind;

// The number is an angle, a time in seconds or a token count, depending on the kind. Fields a
// command does not use are expected as "" and 0.
struct GoodLine {
    const char* line;
    Kind kind;
    const char* text;
    float number;
};

TEST(ScriptParserTest, ReadsEveryCommand) {
    const GoodLine cases[] = {
        {"tap Play", Kind::Tap, "Play", 0},
        {"  tap   Level complete!  ", Kind::Tap, "Level complete!", 0},
        {"tap \" #1 \"", Kind::Tap, " #1 ", 0},  // quotes keep blanks and a leading '#'
        {"tap #Canvas/Menu/Play", Kind::TapPath, "Canvas/Menu/Play", 0},
        {"tap タップしてプレイ", Kind::Tap, "タップしてプレイ", 0},
        {"shoot -16", Kind::Shoot, "", -16},
        {"shoot +32.5", Kind::Shoot, "", 32.5f},
        {"wait 1.5", Kind::Wait, "", 1.5f},
        {"wait 0", Kind::Wait, "", 0},
        {"key back", Kind::KeyBack, "", 0},
        {"expect Shots left: 9", Kind::Expect, "Shots left: 9", 0},
        {"expect-level Graveyard/L01", Kind::ExpectLevel, "Graveyard/L01", 0},
        {"screenshot win-1_a.b", Kind::Screenshot, "win-1_a.b", 0},
        {"tokens 8", Kind::Tokens, "", 8},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptStep> steps;
        std::vector<std::string> errors;
        // The message is evaluated only if Parse fails, so front() is not called on the empty list
        // of a good line.
        ASSERT_TRUE(ScriptParser::Parse(c.line, {"t.script", true}, steps, errors)) << errors.front();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].kind, c.kind);
        EXPECT_EQ(steps[0].text, c.text);
        EXPECT_FLOAT_EQ(steps[0].number, c.number);
    }
}

struct BadLine {
    const char* line;
    const char* why;
};

TEST(ScriptParserTest, NamesWhatIsWrongWithABadLine) {
    // Commands are case-sensitive and must match whole. Numbers must use up the entire word, hence
    // '30deg' fails, and "nan" is refused although common float parsers accept it.
    const BadLine cases[] = {
        {"tapp Play", "unknown command 'tapp'; the commands are tap, shoot"},
        {"Tap Play", "unknown command 'Tap'"},
        {"tap", "needs a label's text"},
        {"tap #", "'#' must be followed by an object path"},
        {"tap #Canvas//Play", "has an empty name in it"},
        {"tap \"Play", "no closing '\"'"},
        {"tap \"\"", "needs the text to look for"},
        {"shoot", "needs an aim angle in degrees"},
        {"shoot 30deg", "not '30deg'"},
        {"shoot nan", "not 'nan'"},
        {"wait soon", "needs a number of seconds"},
        {"wait -1", "cannot wait a negative time"},
        {"key home", "knows only the back key"},
        {"expect", "needs the text to look for"},
        {"expect-level L01", "needs a level as GROUP/LEVEL"},
        {"expect-level Graveyard/", "needs a level as GROUP/LEVEL"},
        {"expect-level a/b/c", "needs a level as GROUP/LEVEL"},
        {"screenshot", "needs a picture name"},
        {"screenshot ../up", "a picture name is letters, digits"},
        {"tokens", "needs a whole number of tokens"},
        {"tokens 2.5", "not '2.5'"},
        {"tokens -1", "not '-1'"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptStep> steps;
        std::vector<std::string> errors;
        // With the flag true, the screenshot lines cannot fail for want of a folder, which leaves
        // only their names at fault.
        EXPECT_FALSE(ScriptParser::Parse(c.line, {"t.script", true}, steps, errors));
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the start, so this requires a prefix such as
        // "t.script:1: wait soon: ".
        EXPECT_EQ(errors[0].rfind(std::string("t.script:1: ") + c.line + ": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    }
}

TEST(ScriptParserTest, ReportsEveryBadLineWithItsNumberAndSkipsCommentsAndBlanks) {
    const std::string text =
        "\xEF\xBB\xBF# the first level\r\n"
        "tap Play\r\n"
        "\n"
        "   # an indented comment\n"
        "shoot left\n"
        "expect-level Graveyard/L01\n"
        "screenshot end\n";
    std::vector<ScriptStep> steps;
    std::vector<std::string> errors;
    EXPECT_FALSE(ScriptParser::Parse(text, {"First.script", false}, steps, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "First.script:5: shoot left: needs an aim angle in degrees (0 right, counter-clockwise), not 'left'");
    EXPECT_EQ(errors[1],
              "First.script:7: screenshot end: needs a folder to save into: run with --screenshots DIR");
    // The valid lines are delivered even though Parse returned false, so a caller has to check the
    // result, not whether steps is empty.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].source, "tap Play");
    EXPECT_EQ(steps[1].line, 6);
}

TEST(ScriptParserTest, AMissingFileIsNamed) {
    std::vector<ScriptStep> steps;
    std::vector<std::string> errors;
    EXPECT_FALSE(ScriptParser::ParseFile("/no/such/dir/Gone.script", false, steps, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "cannot read the script '/no/such/dir/Gone.script'");
}

}  // namespace
}  // namespace Kestrune
