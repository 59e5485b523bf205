#pragma once

#include <SDL2/SDL_render.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// RenderDevice over an SDL_Renderer: textures are uploaded on first use and
// dropped once their Texture asset is gone (text comes as triangles over glyph
// atlas pages, which are textures like any other). The window draws through it.
//
// Draws are batched: consecutive triangles over the same texture (or none)
// collect in buffers kept between frames and reach SDL as one geometry call
// when the texture, the space or the clip changes, or the frame ends. Only
// neighbours in painter's order are merged, so what is drawn over what stays
// as it was called.
class SdlRenderDevice : public RenderDevice {
public:
    ~SdlRenderDevice() override;

    Vec2 LayoutSize() const override { return _layout; }
    Vec2 OutputSize() const override;
    void SetCanvasSpace(Vec2 size) override;
    void SetLayoutSpace() override;
    void SetClipRect(const std::optional<Rect>& rect) override;
    void BeginFrame(Color background) override;
    void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                       std::span<const int> indices) override;
    void EndFrame() override;
    // Reads what the renderer's target holds now.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;

    SDL_Renderer* renderer() const { return _renderer; }
    size_t CachedTextureCount() const { return _textures.size(); }
    // Geometry calls handed to SDL so far: fewer than the draws when batching merges them.
    uint64_t GeometryCalls() const { return _geometryCalls; }

protected:
    // `layout` is the reference size drawing calls are measured in; SDL scales
    // it to the output, letterboxed to keep its aspect.
    SdlRenderDevice(SDL_Renderer* renderer, Vec2 layout);
    // Subclasses that own the renderer destroy it after this.
    void ReleaseGpuResources();
    // Hands the collected triangles to SDL (before reading what was drawn).
    void Flush();

private:
    struct CachedTexture {
        std::shared_ptr<LifeToken> alive;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;  // the Texture's pixels this copy holds
    };

    SDL_Texture* Upload(const Texture& texture);
    void DropStale();
    // The layout fills the whole output, so no letterbox bar shows.
    bool LayoutCoversOutput() const;
    // Leaves in _fittedVertices/_fittedIndices what SDL's software triangles draw safely.
    void FitForSoftwareRasterizer(SDL_Texture* texture, std::span<const RenderVertex> vertices,
                                  std::span<const int> indices);

    SDL_Renderer* _renderer;
    Vec2 _layout;
    uint64_t _frame = 0;
    Vec2 _space;             // logical size set on the renderer now
    bool _software = false;  // SDL's own rasterizer draws the triangles
    uint64_t _geometryCalls = 0;
    SDL_Texture* _batchTexture = nullptr;    // what the collected triangles sample (none: flat colour)
    std::vector<SDL_Vertex> _batchVertices;  // kept between frames: no allocation once grown
    std::vector<int> _batchIndices;
    std::vector<RenderVertex> _fittedVertices;  // reused by the software renderer's clipping
    std::vector<int> _fittedIndices;
    std::map<uint64_t, CachedTexture> _textures;  // by Texture instance id
};

}  // namespace engine
