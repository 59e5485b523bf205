#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A TrueType font for SDL2_ttf, opened lazily at each pixel size it is drawn at.
// Loaded from ".ttf" files under resources/, or from any file with FromFile.
class Font : public Asset {
public:
    Font() = default;
    ~Font() override;

    // The system font the engine falls back on.
    static constexpr const char* DEFAULT_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null with `error` when the file is missing or not a font.
    static std::shared_ptr<Font> FromFile(const std::string& file, std::string& error);
    // DejaVu Sans, shared; null (and an error logged once) when it is not installed.
    static std::shared_ptr<Font> Default();

    const std::string& file() const { return _file; }
    // The face at `pixelSize`; null when it cannot be opened.
    TTF_Font* Face(int pixelSize) const;

private:
    std::string _file;
    mutable std::map<int, TTF_Font*> _faces;
};

}  // namespace engine
