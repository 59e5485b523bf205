/*
 * Generates the Tiled project files from the game's own templates. PlaceableTemplates picks the
 * templates, Classes turns them into Tiled classes, and Write draws a picture of each before
 * writing the tileset, the object templates, the object types and the project. The order matters:
 * the tileset needs the picture sizes, and each object template refers to its picture by its index
 * in the class list. The first failure ends the run with `error` set.
 */
#include "level/TiledProjectFiles.h"

#include <algorithm>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/app/TemplatePicture.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"

namespace Kestrune {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Folders whose templates a level places.
const char* const PLACEABLE_FOLDERS[] = {"Level", "LevelObjects", "Zombies"};
// Templates in those folders that the game places itself, never a map: the
// scene's camera and the pieces a number block breaks into.
const char* const NOT_PLACEABLE[] = {"Level/GameCamera", "LevelObjects/NumberBlockBreak"};

// Markers draw nothing themselves: their pictures show what the game puts there.
const std::pair<const char*, const char*> PICTURED_BY[] = {
    {"Level/HeroPosition", "Hero/_HeroBase"},
    {"Level/HeroPositionWalking", "Hero/_HeroBase"},
};

// Resolves a marker to the template drawn in its place; other paths come back unchanged and are
// drawn as themselves.
std::string PicturedBy(const std::string& path) {
    for (const auto& [marker, shown] : PICTURED_BY) {
        if (path == marker) return shown;
    }
    return path;
}

// Tells templates from other JSON in the same folders by their keys; one of the three is enough.
// Text that failed to parse is not an object and so gives false.
bool IsTemplate(const json& data) {
    return data.is_object() &&
           (data.contains("components") || data.contains("children") || data.contains("template"));
}

bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
    // The error code only keeps create_directories from throwing; a folder that could not be made
    // shows up below, when the stream fails to open.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        error = "'" + file.string() + "' could not be written";
        return false;
    }
    return true;
}

std::string Text(const json& j) {
    return j.dump(1) + "\n";
}

// `to` as seen from the folder of `from`, both relative to one root.
std::string Relative(const std::string& to, const std::string& from) {
    // For example, "Templates/Templates.tsj" seen from "Templates/Level/HeroPosition.tj" becomes
    // "../Templates.tsj".
    return fs::path(to).lexically_relative(fs::path(from).parent_path()).generic_string();
}

}  // namespace

std::vector<std::string> TiledProjectFiles::PlaceableTemplates(engine::ResourceStore& store) {
    std::vector<std::string> out;
    for (const char* folder : PLACEABLE_FOLDERS) {
        for (const std::string& path : store.List(folder, ".json")) {
            bool excluded = false;
            for (const char* n : NOT_PLACEABLE) excluded = excluded || path == n;
            // One level down at most: deeper folders hold sprites, clips and skins.
            const size_t slashes = std::count(path.begin(), path.end(), '/');
            // The folder itself accounts for the first slash: "Level/A/B" has two and stays,
            // "Level/A/B/C" has three and is dropped.
            if (excluded || slashes > 2 || path.find("/Sprites/") != std::string::npos ||
                path.find("/Anim/") != std::string::npos)
                continue;
            auto file = store.Find(path, ".json");
            if (!file) continue;
            std::ifstream in(*file);
            // The last argument turns parse exceptions off, so a malformed file is skipped instead
            // of ending the listing.
            if (IsTemplate(json::parse(in, nullptr, false))) out.push_back(path);
        }
    }
    return out;
}

bool TiledProjectFiles::Classes(engine::ResourceStore& store, std::vector<engine::TiledClass>& out,
                                std::string& error) {
    out.clear();
    for (const std::string& path : PlaceableTemplates(store)) {
        engine::TiledClass c;
        // On failure `out` still holds the classes built so far, so callers must go by the return
        // value.
        if (!engine::TemplateClass(path, store, c, error)) return false;
        out.push_back(std::move(c));
    }
    return true;
}

std::vector<std::string> TiledProjectFiles::Write(engine::Application& app, const fs::path& root,
                                                  std::string& error) {
    engine::ResourceStore& store = app.resources();
    std::vector<engine::TiledClass> classes;
    if (!Classes(store, classes, error)) return {};
    std::vector<std::string> written;
    // Records a name only after its file was written, so `written` lists finished files in order.
    auto write = [&](const std::string& name, const json& j) {
        if (!WriteText(root / name, Text(j), error)) return false;
        written.push_back(name);
        return true;
    };

    // Runs parallel to `classes`: entry i is the picture of class i, which the object template
    // loop below relies on.
    std::vector<engine::TiledPicture> pictures;
    for (const auto& c : classes) {
        auto tmpl = store.Load<engine::Template>(PicturedBy(c.name));
        const std::string image = std::string(TEMPLATE_FOLDER) + "/Pictures/" + c.name + ".png";
        engine::TemplatePictureSize size;
        if (!tmpl || !engine::SaveTemplatePicture(app, *tmpl, root / image, PIXELS_PER_UNIT, size, error)) {
            // A template that did not load leaves `error` empty, because the picture was never
            // tried; a message from SaveTemplatePicture is kept.
            if (error.empty()) error = c.name + ": does not load";
            // The empty result does not undo anything: files written before the failure stay on
            // disk.
            return {};
        }
        written.push_back(image);
        pictures.push_back({Relative(image, TILESET_FILE), size.width, size.height});
    }
    if (!write(TILESET_FILE, engine::TiledPictureTileset(pictures))) return {};
    // The index i is passed on as the tile number, so it must follow the order in which the
    // pictures went into the tileset.
    for (size_t i = 0; i < classes.size(); ++i) {
        const std::string tx = std::string(TEMPLATE_FOLDER) + "/" + classes[i].name + ".tj";
        if (!write(tx,
                   engine::TiledObjectTemplate(classes[i].name, i, pictures[i], Relative(TILESET_FILE, tx))))
            return {};
    }
    if (!write(OBJECT_TYPES_FILE, engine::TiledObjectTypes(classes))) return {};
    // Tiled reads these folders relative to the project file, which is why the siblings of Levels
    // start with "..".
    const json project = {{"automappingRulesFile", ""},
                          {"commands", json::array()},
                          {"extensionsPath", "extensions"},
                          {"folders", json::array({".", "../Templates", "../LevelBlocks"})},
                          {"objectTypesFile", Relative(OBJECT_TYPES_FILE, PROJECT_FILE)},
                          {"propertyTypes", engine::TiledPropertyTypes(classes)}};
    if (!write(PROJECT_FILE, project)) return {};
    return written;
}

}  // namespace Kestrune
