/*
 * Opens TrueType fonts through SDL_ttf and hands out one open face per pixel size. The resource
 * loader and the shared default font both go through FromFile, which starts SDL_ttf on first need
 * and tests the file by opening one face. Face fills the per-size map and the destructor closes
 * what is in it, so the pointers Face returns belong to the Font and must not outlive it.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Font, Asset) {}

namespace {

bool EnsureTtf(std::string& error) {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    return true;
}

std::shared_ptr<Asset> LoadFontResource(const std::filesystem::path& file, const std::string& resourcePath,
                                        ResourceStore&, std::string& error) {
    auto font = Font::FromFile(file.string(), error);
    if (!font) {
        error = resourcePath + ".ttf: " + error;
        return nullptr;
    }
    font->SetName(file.stem().string());
    return font;
}

// Initialising this constant is what registers the loader; nothing reads its value.
const bool registeredLoader = [] {
    ResourceStore::RegisterLoader(".ttf", typeid(Font), &LoadFontResource);
    return true;
}();

}  // namespace

Font::~Font() {
    // Faces outlive SDL_ttf only at program exit, when closing them no longer matters.
    if (TTF_WasInit() > 0) {
        for (auto& [size, face] : _faces) {
            if (face) TTF_CloseFont(face);
        }
    }
}

std::shared_ptr<Font> Font::FromFile(const std::string& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "font file '" + file + "' does not exist";
        return nullptr;
    }
    if (!EnsureTtf(error)) return nullptr;
    auto font = std::make_shared<Font>();
    font->_file = file;
    // Open one size now so a file that is not a font fails here, not at the first draw.
    if (!font->Face(32)) {
        error = "'" + file + "' is not a font SDL_ttf can read (" + TTF_GetError() + ")";
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    // Remembers the attempt itself, so a missing font costs one try and one log line however often
    // this is called.
    static bool tried = false;
    if (!font && !tried) {
        tried = true;
        std::string error;
        font = FromFile(DEFAULT_FONT_FILE, error);
        if (!font) Log::Error("Default font unavailable: " + error + " (install fonts-dejavu-core)");
    }
    return font;
}

TTF_Font* Font::Face(int pixelSize) const {
    if (pixelSize <= 0) return nullptr;
    if (auto it = _faces.find(pixelSize); it != _faces.end()) return it->second;
    std::string error;
    if (!EnsureTtf(error)) return nullptr;
    TTF_Font* face = TTF_OpenFont(_file.c_str(), pixelSize);
    // A failed open is stored too: the lookup above then returns the null, and the file is not
    // tried again at that size.
    _faces[pixelSize] = face;
    return face;
}

}  // namespace engine
