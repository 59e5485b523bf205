#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// An image in memory, as RGBA pixels. Loaded from ".png" or ".svg" files
// under resources/; render devices upload it to the GPU when first drawn and
// drop their copy once the texture is gone.
class Texture : public Asset {
public:
    Texture() = default;
    ~Texture() override;

    // Takes ownership of `surface`, converted to RGBA. Null gives an empty texture.
    explicit Texture(SDL_Surface* surface);

    // Reads a PNG or SVG file; null with `error` naming the file when it cannot.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string& error);
    // A width x height texture of one colour (tests, placeholders).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);

    int width() const { return _width; }
    int height() const { return _height; }
    // RGBA, row by row from the top; null for an empty texture.
    SDL_Surface* surface() const { return _surface; }
    // The pixel at (x, y) from the top-left; clear outside the image.
    Color GetPixel(int x, int y) const;

    // Code that writes into surface() after creation (a glyph atlas) calls
    // MarkChanged, so devices upload the pixels again before the next draw.
    uint64_t version() const { return _version; }
    void MarkChanged() { ++_version; }

private:
    SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    uint64_t _version = 0;
};

}  // namespace engine
