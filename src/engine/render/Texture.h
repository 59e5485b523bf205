#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// An image in memory, as RGBA pixels. Loaded from ".png" or ".svg" files
// under resources/; render devices upload it to the GPU when first drawn and
// drop their copy once the texture is gone.
//
// Two other forms serve sprite atlases (see SpriteAtlas):
// - a page whose size is known before its pixels: the file is decoded the
//   first time its pixels are asked for, so a run that draws nothing never
//   decodes it;
// - a region of a page: one image packed into it. It has no pixels of its
//   own; a Sprite made from it draws straight from the page, so every sprite
//   of a folder shares one texture.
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
    // A page of width x height pixels read from `file` when its pixels are
    // first needed. `owner` (its atlas) lives as long as the page does.
    static std::shared_ptr<Texture> Deferred(std::filesystem::path file, int width, int height,
                                             std::shared_ptr<const Asset> owner);
    // The image of width x height image pixels packed at `rect` (page pixels) on `page`.
    static std::shared_ptr<Texture> Region(std::shared_ptr<Texture> page, Rect rect, int width, int height);

    // In image pixels; for a region, the image's own size whatever the page's density.
    int width() const { return _width; }
    int height() const { return _height; }
    // RGBA, row by row from the top; null for an empty texture or a region.
    // A deferred page decodes its file here, once; a file that fails is logged
    // and leaves the page empty.
    SDL_Surface* surface() const;

    // The page a region lies on, and where (page pixels); null for any other texture.
    const std::shared_ptr<Texture>& page() const { return _page; }
    Rect pageRect() const { return _pageRect; }
    // The pixel at (x, y) from the top-left; clear outside the image.
    Color GetPixel(int x, int y) const;

    // Code that writes into surface() after creation (a glyph atlas) calls
    // MarkChanged, so devices upload the pixels again before the next draw.
    uint64_t version() const { return _version; }
    void MarkChanged() { ++_version; }

private:
    mutable SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    uint64_t _version = 0;
    mutable std::filesystem::path _deferredFile;  // emptied once decoded
    std::shared_ptr<const Asset> _owner;
    std::shared_ptr<Texture> _page;
    Rect _pageRect;
};

}  // namespace engine
