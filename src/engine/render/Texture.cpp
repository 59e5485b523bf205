#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/render/ImageSize.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Texture, Asset) {}

namespace {

SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

std::shared_ptr<Asset> LoadTextureResource(const std::filesystem::path& file, const std::string& resourcePath,
                                           ResourceStore&, std::string& error) {
    auto texture = Texture::LoadFile(file.string(), error);
    if (!texture) {
        error = resourcePath + file.extension().string() + ": " + error;
        return nullptr;
    }
    texture->SetName(file.stem().string());
    return texture;
}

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
    if (!ImageSizeWithinLimits(file, error)) return nullptr;
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        error = std::string("not a readable image (") + IMG_GetError() + ")";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(surface);
    if (!texture->surface() || texture->width() <= 0 || texture->height() <= 0) {
        error = "the image has no pixels";
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
    SDL_FillRect(
        surface, nullptr,
        SDL_MapRGBA(surface->format, channel(color.r), channel(color.g), channel(color.b), channel(color.a)));
    return std::make_shared<Texture>(surface);
}

Color Texture::GetPixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, _surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
