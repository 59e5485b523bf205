#include "engine/backend/headless/HeadlessRenderDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

SDL_Surface* MakeImage(int width, int height) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!image) Log::Error(std::string("Headless frame image could not be made: ") + SDL_GetError());
    return image;
}

SDL_Renderer* MakeRenderer(SDL_Surface* image) {
    if (!image) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(image);
    if (!renderer) Log::Error(std::string("Software renderer could not start: ") + SDL_GetError());
    return renderer;
}

}  // namespace

HeadlessRenderDevice::HeadlessRenderDevice(int width, int height, Vec2 layout)
    : HeadlessRenderDevice(MakeImage(width, height), layout) {}

HeadlessRenderDevice::HeadlessRenderDevice(SDL_Surface* image, Vec2 layout)
    : SdlRenderDevice(MakeRenderer(image), layout), _image(image) {}

HeadlessRenderDevice::~HeadlessRenderDevice() {
    ReleaseGpuResources();
    if (renderer()) SDL_DestroyRenderer(renderer());
    if (_image) SDL_FreeSurface(_image);
}

bool HeadlessRenderDevice::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!_image) {
        error = "no frame image";
        return false;
    }
    Flush();
    if (IMG_SavePNG(_image, file.string().c_str()) != 0) {
        error = "cannot write '" + file.string() + "': " + IMG_GetError();
        return false;
    }
    return true;
}

Color HeadlessRenderDevice::PixelAt(Vec2 layoutPoint) const {
    if (!_image || !renderer()) return Color::Clear();
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer(), &viewport);
    SDL_RenderGetScale(renderer(), &sx, &sy);
    int x = static_cast<int>(std::floor((viewport.x + layoutPoint.x) * sx));
    int y = static_cast<int>(std::floor((viewport.y + layoutPoint.y) * sy));
    if (x < 0 || y < 0 || x >= _image->w || y >= _image->h) return Color::Clear();
    const auto* row = static_cast<const Uint8*>(_image->pixels) + static_cast<size_t>(y) * _image->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], _image->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
