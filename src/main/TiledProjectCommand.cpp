/*
 * Generates the Tiled project files from the game's own templates. It starts a headless
 * Application, initialises the game settings and lets TiledProjectFiles::Write do the work, into
 * the resource folder or a folder given as the single argument.
 */
#include <cstdio>
#include <filesystem>

#include "engine/app/Application.h"
#include "level/TiledProjectFiles.h"
#include "main/Command.h"
#include "progression/GameSettings.h"

namespace {

int Run(const std::vector<std::string>& args) {
    kestrune::cli::ArgReader reader(args);
    const std::vector<std::string> positionals = reader.Positionals();
    // Either a reader error or a second folder ends the command; the reader's message is preferred
    // when there is one.
    if (std::string error = reader.Finish(); !error.empty() || positionals.size() > 1) {
        std::fprintf(stderr, "kestrune tiled-project: %s\n",
                     error.empty() ? "give at most one folder" : error.c_str());
        return 2;
    }
    engine::ApplicationConfig config;
    config.headless = true;
    // Unlike the run and script commands, every headless frame is drawn here, at the size
    // TiledProjectFiles sets for its pictures.
    config.headlessDrawEveryFrame = true;
    config.windowWidth = Kestrune::TiledProjectFiles::PICTURE_FRAME_WIDTH;
    config.windowHeight = Kestrune::TiledProjectFiles::PICTURE_FRAME_HEIGHT;
    engine::Application app(config);
    Kestrune::GameSettings::Init();
    const std::filesystem::path root =
        positionals.empty() ? engine::ResourceStore::DefaultRoot() : std::filesystem::path(positionals[0]);
    std::string error;
    const std::vector<std::string> written = Kestrune::TiledProjectFiles::Write(app, root, error);
    // An empty list is the sign of failure, and error is looked at only then.
    if (written.empty()) {
        std::fprintf(stderr, "kestrune tiled-project: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %zu files under %s; open %s in Tiled\n", written.size(), root.string().c_str(),
                (root / Kestrune::TiledProjectFiles::PROJECT_FILE).string().c_str());
    return 0;
}

}  // namespace

KESTRUNE_COMMAND({"tiled-project", "tiled-project [DIR]",
                  "writes the Tiled project for level design into the resource folder (or DIR): every "
                  "placeable template as a class with its Component.field properties, enums as enums, and "
                  "an object template (.tj) per template drawn with its picture; see docs/levels.md",
                  &Run});
