/*
 * Builds the localization files in memory from a folder of sheets, then either compares them with
 * an output folder or writes them there. Both modes share the same reading and building steps, so
 * --check judges exactly what a plain build would write. Wrong arguments return 2; a failed build,
 * a failed write or a difference returns 1.
 */
#include <cstdio>
#include <filesystem>

#include "engine/assets/ResourceStore.h"
#include "localization/LocalizationBuilder.h"
#include "main/Command.h"

namespace {

int L10n(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    const std::filesystem::path resources = engine::ResourceStore::DefaultRoot();
    // Both paths start as defaults under the resource root, because Value leaves its output alone
    // when the option is absent.
    std::string sheets = (resources / "Localization").string();
    std::string out = resources.string();
    reader.Value("--sheets", sheets);
    reader.Value("--out", out);
    const bool check = reader.Flag("--check");
    // Read after --sheets and --out have consumed their folders, which would otherwise count as
    // extra positionals next to "build".
    const std::vector<std::string> positionals = reader.Positionals();
    if (std::string error = reader.Finish();
        !error.empty() || positionals.size() != 1 || positionals[0] != "build") {
        std::fprintf(stderr, "kestrune l10n: %s\n",
                     !error.empty() ? error.c_str() : "the only action is 'build' (kestrune l10n build)");
        return 2;
    }

    std::vector<Kestrune::LocalizationBuilder::Sheet> read;
    Kestrune::LocalizationBuilder::Files files;
    std::string error;
    // Build runs only when the sheets were read, so error holds the reason from whichever step
    // failed first.
    if (!Kestrune::LocalizationBuilder::ReadSheets(sheets, read, error) ||
        !Kestrune::LocalizationBuilder::Build(read, files, error)) {
        std::fprintf(stderr, "kestrune l10n build: %s\n", error.c_str());
        return 1;
    }
    if (check) {
        // A result here names the first file that differs. Either way this branch returns before
        // Write, so --check changes nothing on disk.
        if (auto difference = Kestrune::LocalizationBuilder::FirstDifference(files, out)) {
            std::fprintf(stderr, "kestrune l10n build --check: %s/%s; run kestrune l10n build\n", out.c_str(),
                         difference->c_str());
            return 1;
        }
        std::printf("%zu localization files in %s match the %zu sheets in %s\n", files.size(), out.c_str(),
                    read.size(), sheets.c_str());
        return 0;
    }
    if (!Kestrune::LocalizationBuilder::Write(files, out, error)) {
        std::fprintf(stderr, "kestrune l10n build: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %zu localization files to %s from the %zu sheets in %s\n", files.size(), out.c_str(),
                read.size(), sheets.c_str());
    return 0;
}

}  // namespace

KESTRUNE_COMMAND({"l10n", "l10n build [--sheets DIR] [--out DIR] [--check]",
                  "builds Localization.json and Languages/<CODE>.json from the translation sheets "
                  "(resources/Localization/*.csv); --check fails, naming the first file, when the "
                  "committed assets differ",
                  &L10n});
