#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/headless/SoftwareRasterizer.h"
#include "engine/render/RenderDevice.h"

struct SDL_Surface;

namespace engine {

// Draws frames into an image in memory with a rasterizer of our own: no
// window, no display, no video driver, no SDL_Renderer. The image keeps the
// last frame. Spaces, letterbox and clips fall on the same output pixels as
// the window's renderer places them; textures are read straight from their
// pixels in memory, so nothing is uploaded and a texture whose pixels change
// (a glyph atlas) draws as it is now.
class HeadlessRenderDevice : public RenderDevice {
public:
    // An image of width x height pixels showing the `layout` reference area
    // (letterboxed when the aspects differ). Falls back to 1x1 on bad sizes.
    HeadlessRenderDevice(int width, int height, Vec2 layout = {1080, 1920});
    ~HeadlessRenderDevice() override;
    HeadlessRenderDevice(const HeadlessRenderDevice&) = delete;
    HeadlessRenderDevice& operator=(const HeadlessRenderDevice&) = delete;

    Vec2 LayoutSize() const override { return _layout; }
    Vec2 OutputSize() const override;
    void SetCanvasSpace(Vec2 size) override;
    void SetLayoutSpace() override;
    void SetClipRect(const std::optional<Rect>& rect) override;
    void BeginFrame(Color background) override;
    void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                       std::span<const int> indices) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;

    SDL_Surface* image() const { return _image; }
    // The colour of the last frame at a layout point (top-left origin, y down).
    Color PixelAt(Vec2 layoutPoint) const;
    const SoftwareRasterizer& rasterizer() const { return _rasterizer; }

private:
    // Where a drawing space lands on the image: scaled by `scale`, shifted by
    // whole pixels, clipped to `viewport` (the letterbox leaves bars outside it).
    struct Placement {
        Vec2 logical;
        float scale = 1;
        int offsetX = 0, offsetY = 0;
        PixelRect viewport;
    };
    Placement Place(Vec2 logical) const;

    SDL_Surface* _image;
    Vec2 _layout;
    Placement _space;  // the space drawing calls are measured in now
    SoftwareRasterizer _rasterizer;
    std::vector<RenderVertex> _outputVertices;  // positions moved to image pixels, kept between draws
};

}  // namespace engine
