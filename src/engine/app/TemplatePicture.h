#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Application;
class Template;

// A template drawn alone, as the game draws it, for tools that show it
// elsewhere (Tiled draws an object template with its picture). The picture
// is centred on the template's origin, so an editor that centres it on the
// object's position puts every part where the game will.
struct TemplatePictureSize {
    int width = 0;  // pixels
    int height = 0;
};

// `pixelsPerUnit` pixels per world unit; an area of at most `maxUnits` square
// around the origin is drawn. `app` must be headless and drawing every frame:
// its scene is emptied before and after. False with `error` on failure.
bool SaveTemplatePicture(Application& app, const Template& tmpl, const std::filesystem::path& file,
                         float pixelsPerUnit, TemplatePictureSize& size, std::string& error);

}  // namespace engine
