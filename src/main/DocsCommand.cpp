/*
 * Regenerates the marked part of the level reference in place. The file is read whole, the new
 * part is generated from the resources of a freshly made Application, and the two are spliced in
 * memory before anything is written. Wrong usage returns 2, and a failure to read, generate,
 * splice or write returns 1.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "level/LevelDesignReference.h"
#include "main/Command.h"

namespace {

int Run(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    const std::vector<std::string> positionals = reader.Positionals();
    // With no reader error but wrong positionals, error is empty and the usage line is printed
    // instead.
    if (std::string error = reader.Finish();
        !error.empty() || positionals.empty() || positionals[0] != "levels" || positionals.size() > 2) {
        std::fprintf(stderr, "kestrune docs: %s\n",
                     error.empty() ? "usage: docs levels [FILE]" : error.c_str());
        return 2;
    }
    // The default path is fixed when the program is built, from the source folder, so it does not
    // depend on the working directory.
    const std::filesystem::path file =
        positionals.size() > 1 ? std::filesystem::path(positionals[1])
                               : std::filesystem::path(KESTRUNE_SOURCE_DIR) / "docs" / "levels.md";
    // Binary here and in the output keeps line endings as they are, so the text outside the
    // markers is not converted.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kestrune docs: cannot read '%s'\n", file.string().c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    engine::Application app;
    std::string error;
    auto generated = Kestrune::LevelDesignReference::Generate(app.resources(), error);
    if (!generated) {
        std::fprintf(stderr, "kestrune docs: %s\n", error.c_str());
        return 1;
    }
    auto spliced = Kestrune::LevelDesignReference::Splice(text.str(), *generated);
    if (!spliced) {
        std::fprintf(stderr, "kestrune docs: '%s' lacks the markers of the generated part:\n  %s\n  %s\n",
                     file.string().c_str(), Kestrune::LevelDesignReference::BEGIN_MARKER,
                     Kestrune::LevelDesignReference::END_MARKER);
        return 1;
    }
    // Opening the output truncates the file, so this comes only after generating and splicing have
    // succeeded; an earlier failure leaves the document as it was.
    std::ofstream out(file, std::ios::binary);
    out << *spliced;
    if (!out) {
        std::fprintf(stderr, "kestrune docs: cannot write '%s'\n", file.string().c_str());
        return 1;
    }
    std::printf("wrote the generated part of %s\n", file.string().c_str());
    return 0;
}

}  // namespace

KESTRUNE_COMMAND({"docs", "docs levels [FILE]",
                  "rewrites the generated part of docs/levels.md (or FILE): the placeable templates, their "
                  "fields and defaults, and the enums, from the game's own types",
                  &Run});
