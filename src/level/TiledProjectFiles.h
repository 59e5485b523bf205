#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/tiled/TiledProject.h"

namespace engine {
class Application;
class ResourceStore;
}  // namespace engine

namespace Kestrune {

// The files that let a level designer work in Tiled with the game's own
// templates, written into a resource folder:
//   Levels/kestrune.tiled-project       the project: every placeable template
//                                       as a class with its fields, enums as enums
//   Levels/kestrune.objecttypes.json    the same classes for Tiled 1.8's object type list
//   Templates/<template>.tj             one object template per placeable template
//   Templates/Templates.tsj             the tileset of their pictures
//   Templates/Pictures/<template>.png   each template drawn by the game (Tiled and
//                                       tmxrasterizer cannot read the SVG sprites)
// They are generated (`kestrune tiled-project`) and committed, so a designer
// opening the repository has them; a test checks they are current.
class TiledProjectFiles {
public:
    static constexpr const char* PROJECT_FILE = "Levels/kestrune.tiled-project";
    static constexpr const char* OBJECT_TYPES_FILE = "Levels/kestrune.objecttypes.json";
    static constexpr const char* TEMPLATE_FOLDER = "Templates";
    static constexpr const char* TILESET_FILE = "Templates/Templates.tsj";
    static constexpr float PIXELS_PER_UNIT = 128;  // the maps' tile size: one tile is one unit

    // Resource paths of the templates a map places: the zombies, the level
    // objects and the hero markers.
    static std::vector<std::string> PlaceableTemplates(engine::ResourceStore& store);

    // The placeable templates as classes, in the order of PlaceableTemplates.
    static bool Classes(engine::ResourceStore& store, std::vector<engine::TiledClass>& out,
                        std::string& error);

    // Writes every file under `root`; `app` must be headless, 1152x2048 and
    // drawing every frame (it draws the pictures). Returns the files written,
    // relative to `root`; empty with `error` on failure.
    static std::vector<std::string> Write(engine::Application& app, const std::filesystem::path& root,
                                          std::string& error);

    // The application Write needs.
    static constexpr int PICTURE_FRAME_WIDTH = 1152;
    static constexpr int PICTURE_FRAME_HEIGHT = 2048;
};

}  // namespace Kestrune
