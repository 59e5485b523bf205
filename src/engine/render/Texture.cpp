/*
 * Loads images into RGBA surfaces and reads single pixels from them. One resource loader serves
 * both file kinds: an SVG is first looked for in its atlas, and whatever is not found there is
 * decoded from the file. For a deferred page, surface() is the step that turns the file into
 * pixels, and GetPixel goes through it. A region holds no surface and sends GetPixel on to its
 * page, which it keeps alive by a shared pointer.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/ImageSize.h"
#include "engine/render/PixelPage.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Texture, Asset) {}

namespace {

// Takes over the surface: the caller must go on with the returned pointer only, since the one
// passed in may have been freed. Null when the conversion fails.
SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

std::shared_ptr<Asset> LoadTextureResource(const std::filesystem::path& file, const std::string& resourcePath,
                                           ResourceStore& store, std::string& error) {
    // An SVG packed at build time comes from its atlas instead of being rasterised again.
    if (file.extension() == ".svg") {
        if (auto region = SpriteAtlas::FindImage(store, resourcePath, file)) {
            region->SetName(file.stem().string());
            return region;
        }
    }
    auto texture = Texture::LoadFile(file.string(), error);
    if (!texture) {
        // The extension is added back, so for the path Demo/Crate the message starts with
        // "Demo/Crate.png: ".
        error = resourcePath + file.extension().string() + ": " + error;
        return nullptr;
    }
    texture->SetName(file.stem().string());
    return texture;
}

// The variable exists so that its initialiser runs the registration during static initialisation;
// its value carries no information.
const bool registeredLoaders = [] {
    ResourceStore::RegisterLoader(".png", typeid(Texture), &LoadTextureResource);
    ResourceStore::RegisterOptionalType(typeid(Texture));
    ResourceStore::RegisterLoader(".svg", typeid(Texture), &LoadTextureResource);
    return true;
}();

}  // namespace

Texture::Texture(SDL_Surface* surface) : _surface(ToRgba(surface)) {
    if (_surface) {
        _width = _surface->w;
        _height = _surface->h;
    }
}

Texture::~Texture() {
    if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string& error) {
    // Asked before IMG_Load, so a refused file is never decoded.
    if (!ImageSizeWithinLimits(file, error)) return nullptr;
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        error = std::string("not a readable image (") + IMG_GetError() + ")";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(surface);
    // This also catches a failed conversion to RGBA, which leaves the texture without a surface.
    if (!texture->surface() || texture->width() <= 0 || texture->height() <= 0) {
        error = "the image has no pixels";
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    // Sizes below 1 are raised to 1, so the texture has at least one pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    // Clamped first, then rounded: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
    SDL_FillRect(
        surface, nullptr,
        SDL_MapRGBA(surface->format, channel(color.r), channel(color.g), channel(color.b), channel(color.a)));
    return std::make_shared<Texture>(surface);
}

// Nothing is read here; the given size is taken on trust until surface() compares it with the
// file.
std::shared_ptr<Texture> Texture::Deferred(std::filesystem::path file, int width, int height,
                                           std::shared_ptr<const Asset> owner) {
    auto texture = std::make_shared<Texture>();
    texture->_deferredFile = std::move(file);
    texture->_width = width;
    texture->_height = height;
    texture->_owner = std::move(owner);
    return texture;
}

std::shared_ptr<Texture> Texture::Region(std::shared_ptr<Texture> page, Rect rect, int width, int height) {
    auto texture = std::make_shared<Texture>();
    texture->_page = std::move(page);
    texture->_pageRect = rect;
    texture->_width = width;
    texture->_height = height;
    return texture;
}

SDL_Surface* Texture::surface() const {
    if (_deferredFile.empty()) return _surface;
    // The path is emptied before the read, so a page that fails is tried and logged once; later
    // calls return the null _surface at the top.
    const std::filesystem::path file = std::exchange(_deferredFile, {});
    std::string error;
    // Atlases built before pages had a format of their own hold PNG pages.
    std::shared_ptr<Texture> decoded;
    if (file.extension() == PixelPage::EXTENSION) {
        if (SDL_Surface* pixels = PixelPage::Read(file, error)) decoded = std::make_shared<Texture>(pixels);
    } else {
        decoded = LoadFile(file.string(), error);
    }
    // Texture coordinates are worked out from the size given up front, so a page of another size
    // would show the wrong parts.
    if (decoded && (decoded->width() != _width || decoded->height() != _height)) {
        error = "is " + std::to_string(decoded->width()) + "x" + std::to_string(decoded->height()) +
                " pixels where its atlas says " + std::to_string(_width) + "x" + std::to_string(_height) +
                "; rebuild the atlases";
        decoded.reset();
    }
    if (!decoded) {
        Log::Error("Atlas page " + file.string() + ": " + error + "; its sprites draw nothing");
        return nullptr;
    }
    // Takes the pixels out of `decoded`, whose destructor would otherwise free them.
    _surface = std::exchange(decoded->_surface, nullptr);
    return _surface;
}

Color Texture::GetPixel(int x, int y) const {
    // This also keeps an image of zero size from reaching the divisions below, as no x or y lies
    // inside it.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    if (_page) {
        // The page pixel nearest the image pixel's centre, at the page's density.
        const float sx = _pageRect.width / _width, sy = _pageRect.height / _height;
        // For an image 64 wide packed 128 wide at x 2, sx is 2 and pixel 10 reads page pixel 2 +
        // 10.5 * 2 = 23.
        return _page->GetPixel(static_cast<int>(_pageRect.x + (x + 0.5f) * sx),
                               static_cast<int>(_pageRect.y + (y + 0.5f) * sy));
    }
    SDL_Surface* pixels = surface();
    if (!pixels) return Color::Clear();
    // The pitch is in bytes and may exceed width * 4, so rows are stepped in bytes and only then
    // read as 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(pixels->pixels) + static_cast<size_t>(y) * pixels->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, pixels->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
