#pragma once

#include <memory>

#include "engine/backend/sdl/SdlRenderDevice.h"

struct SDL_Surface;

namespace engine {

// Draws frames into an image in memory with SDL's software renderer: no
// window, no display, no video driver. The image keeps the last frame.
class HeadlessRenderDevice : public SdlRenderDevice {
public:
    // An image of width x height pixels showing the `layout` reference area
    // (letterboxed when the aspects differ). Falls back to 1x1 on bad sizes.
    HeadlessRenderDevice(int width, int height, Vec2 layout = {1080, 1920});
    ~HeadlessRenderDevice() override;

    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;

    SDL_Surface* image() const { return _image; }
    // The colour of the last frame at a layout point (top-left origin, y down).
    Color PixelAt(Vec2 layoutPoint) const;

private:
    HeadlessRenderDevice(SDL_Surface* image, Vec2 layout);

    SDL_Surface* _image;
};

}  // namespace engine
