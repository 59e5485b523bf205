/*
 * Runs the l10n build command on CSV sheets and checks the JSON it writes, its exit codes and its
 * messages, then checks the repository's own assets by calling the builder directly. The first
 * test takes one output folder through a build, a load by the game's table, a passing check, a
 * failing check after files are altered, and a rebuild, so its steps depend on their order. The
 * exit codes are 0 for success, 1 for bad sheets or differing assets, and 2 for wrong arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/ResourceStore.h"
#include "localization/Localization.h"
#include "localization/LocalizationBuilder.h"

#include "support/RunKestrune.h"
#include "support/TempFolder.h"

using namespace Kestrune;
namespace fs = std::filesystem;

using testing_support::CommandRun;
using testing_support::RunKestrune;

namespace {

const fs::path SHEETS = fs::path(KESTRUNE_FIXTURES_DIR) / "Localization";

// Reads raw bytes, so line endings count in the comparisons. A missing file gives empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders and replaces old contents. The stream is a temporary that closes at
// the end of the statement, so a command started next sees the whole text.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(LocalizationBuild, SheetsBecomeAssetsTheGameReads) {
    testing_support::TempFolder out;
    const CommandRun build = RunKestrune("l10n build --sheets " + SHEETS.string() + " --out " + out.Path());
    ASSERT_EQ(build.code, 0) << build.output;

    // Columns and keys in order of first appearance over the sheets, sorted by file name.
    EXPECT_EQ(ReadFile(out.File("Localization.json")),
              "{\n"
              "  \"type\": \"Localization\",\n"
              "  \"_languages\": [\n    \"EN_GB\",\n    \"FR\",\n    \"DE\"\n  ],\n"
              "  \"_termKeys\": [\n    \"HELLO\",\n    \"QUIT\",\n    \"HERO_NIA\",\n    \"BYE\"\n  ],\n"
              "  \"_defaultLanguage\": \"EN_GB\"\n"
              "}\n");
    // The later sheet overrides; its empty cell erases nothing; missing texts are null.
    EXPECT_EQ(ReadFile(out.File("Languages/FR.json")),
              "{\n"
              "  \"type\": \"Language\",\n"
              "  \"language\": \"FR\",\n"
              "  \"terms\": [\n"
              "    \"Salut \\\"toi\\\"\",\n"
              "    \"Quitter, vite\",\n"
              "    \"Nadia\",\n"
              "    null\n"
              "  ]\n"
              "}\n");

    // The table is a singleton, so an earlier one must be dropped for instance() to load from the
    // new folder. Forcing German beforehand makes the result independent of the device's language.
    Localization::ResetInstance();
    Localization::ForceLanguage(LanguageCode::DE);
    {
        // instance() takes no store argument and has to find this one. The table is reset right
        // after the block in which the store lives.
        engine::ResourceStore store({out.Path()});
        Localization* table = Localization::instance();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->currentLanguage(), LanguageCode::DE);
        // A text sits at its term's index in _termKeys. BYE is at index 3, so this reads the
        // fourth entry of the German terms.
        EXPECT_EQ((*table)["BYE"], std::optional<std::string>("Tschüss"));
        // HELLO has no German text, and the table does not fall back to the default language.
        EXPECT_EQ((*table)["HELLO"], std::nullopt);
        // The sheets have no plain EN column; the table resolves EN to EN_GB.
        table->SetCurrentLanguage(LanguageCode::EN);
        EXPECT_EQ((*table)["HELLO"], std::optional<std::string>("Hello"));
    }
    // Clears the static state so that later tests start without this table or the forced language.
    Localization::ResetInstance();
    Localization::ForceLanguage(std::nullopt);

    const CommandRun same =
        RunKestrune("l10n build --check --sheets " + SHEETS.string() + " --out " + out.Path());
    EXPECT_EQ(same.code, 0) << same.output;
    // Sets up two kinds of difference: a file with the wrong contents, and one for a language the
    // sheets do not have.
    WriteFile(out.File("Languages/DE.json"), "{}");
    WriteFile(out.File("Languages/JA.json"), "{}");
    const CommandRun changed =
        RunKestrune("l10n build --check --sheets " + SHEETS.string() + " --out " + out.Path());
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(
        changed.output.find("Languages/DE.json differs from what the sheets give; run kestrune l10n build"),
        std::string::npos)
        << changed.output;

    // A rebuild mends the changed file and removes the one no sheet makes any more.
    ASSERT_EQ(RunKestrune("l10n build --sheets " + SHEETS.string() + " --out " + out.Path()).code, 0);
    EXPECT_FALSE(fs::exists(out.File("Languages/JA.json")));
    // A passing check after the rebuild shows that the folder matches the sheets again as a whole.
    EXPECT_EQ(RunKestrune("l10n build --check --sheets " + SHEETS.string() + " --out " + out.Path()).code, 0);
}

TEST(LocalizationBuild, BadSheetsAndArgumentsAreNamed) {
    testing_support::TempFolder sheets;
    struct Case {
        std::string csv;
        std::string message;
    };
    // Rows and columns are counted from 1 with the heading included, so 'English' is column 3 and
    // the repeated A is in rows 2 and 3. In the last case \xC3 opens a two-byte UTF-8 sequence,
    // but '(' cannot continue it.
    const std::vector<Case> cases = {
        {"key,EN_GB,English\nA,a,b", "Bad.csv: column 3 is headed 'English', which is not a language code"},
        {"key,EN_GB\nA,a\nA,b", "Bad.csv: row key 'A' appears in rows 2 and 3"},
        {"key,FR\nA,a", "no sheet has a column for the default language EN_GB"},
        {"key,EN_GB\nA,\xC3(", "Bad.csv: row 2, column 2 is not valid UTF-8 text"},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each case, so the folder holds exactly one sheet at a
        // time.
        WriteFile(sheets.File("Bad.csv"), c.csv);
        const CommandRun run =
            RunKestrune("l10n build --sheets " + sheets.Path() + " --out " + sheets.File("out"));
        EXPECT_EQ(run.code, 1) << c.csv;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(sheets.File("out")));  // nothing written from a bad sheet

    // A folder that cannot be read is a failed run, code 1. A missing subcommand or an unknown
    // option is a usage error, code 2.
    const CommandRun empty = RunKestrune("l10n build --sheets " + sheets.File("none"));
    EXPECT_EQ(empty.code, 1);
    EXPECT_NE(empty.output.find("none: cannot read the folder"), std::string::npos) << empty.output;
    EXPECT_EQ(RunKestrune("l10n").code, 2);
    EXPECT_EQ(RunKestrune("l10n build --bogus").code, 2);
}

TEST(LocalizationBuild, TheCommittedAssetsMatchTheSheets) {
    const fs::path resources = engine::ResourceStore::DefaultRoot();
    std::vector<LocalizationBuilder::Sheet> sheets;
    std::string error;
    if (!fs::exists(resources / "Localization") ||
        !LocalizationBuilder::ReadSheets(resources / "Localization", sheets, error)) {
        // Having no sheets is a reason to skip; other read errors fail the test. The folder is
        // tested again because, when it is missing, ReadSheets was never called and error is still
        // empty.
        if (error.find("no translation sheets") != std::string::npos ||
            !fs::exists(resources / "Localization"))
            GTEST_SKIP() << "no translation sheets in " << (resources / "Localization").string() << " yet";
        FAIL() << error;
    }
    LocalizationBuilder::Files files;
    // Build only makes the texts in memory, keyed by relative path. Write puts them on disk, and
    // the loop below reads them back to confirm that nothing changes on the way.
    ASSERT_TRUE(LocalizationBuilder::Build(sheets, files, error)) << error;
    testing_support::TempFolder out;
    ASSERT_TRUE(LocalizationBuilder::Write(files, out.Path(), error)) << error;
    for (const auto& [relative, contents] : files) ASSERT_EQ(ReadFile(out.File(relative)), contents);

    // Gives the relative path of a file that differs, or nothing when the committed assets match.
    if (auto difference = LocalizationBuilder::FirstDifference(files, resources)) {
        FAIL() << (resources / *difference).string()
               << ": the committed localization assets are out of date; "
               << "run kestrune l10n build";
    }
}

}  // namespace
