#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleClip.h"

namespace engine {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f));
}

SDL_Vertex ToSdl(const RenderVertex& v) {
    SDL_Vertex out;
    out.position = {v.position.x, v.position.y};
    out.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
    out.tex_coord = {v.uv.x, v.uv.y};
    return out;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, Vec2 layout) : _renderer(renderer), _layout(layout) {
    if (_renderer) {
        SDL_RendererInfo info;
        _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        SetLayoutSpace();
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

Vec2 SdlRenderDevice::OutputSize() const {
    int w = 0, h = 0;
    if (!_renderer || SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) return _layout;
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderDevice::SetCanvasSpace(Vec2 size) {
    if (!_renderer || !(size.x >= 1 && size.y >= 1)) return;
    Flush();
    const Vec2 rounded{std::round(size.x), std::round(size.y)};
    if (rounded == _space) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // A logical size with the output's aspect fills it without bars.
    SDL_RenderSetLogicalSize(_renderer, static_cast<int>(rounded.x), static_cast<int>(rounded.y));
    _space = rounded;
}

void SdlRenderDevice::SetLayoutSpace() {
    if (!_renderer) return;
    Flush();
    // SDL letterboxes the layout and maps the mouse and fingers back into it.
    if (_space != _layout) {
        SDL_RenderSetLogicalSize(_renderer, static_cast<int>(_layout.x), static_cast<int>(_layout.y));
        _space = _layout;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderDevice::SetClipRect(const std::optional<Rect>& rect) {
    if (!_renderer) return;
    Flush();
    if (!rect) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
    const int x1 = static_cast<int>(std::ceil(rect->x + rect->width));
    const int y1 = static_cast<int>(std::ceil(rect->y + rect->height));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(_renderer, &clip);
}

SdlRenderDevice::~SdlRenderDevice() {
    ReleaseGpuResources();
}

void SdlRenderDevice::ReleaseGpuResources() {
    // Nothing collected may outlive the textures it samples.
    _batchVertices.clear();
    _batchIndices.clear();
    _batchTexture = nullptr;
    for (auto& [id, t] : _textures) SDL_DestroyTexture(t.texture);
    _textures.clear();
}

void SdlRenderDevice::BeginFrame(Color background) {
    ++_frame;
    Flush();
    DropStale();
    if (!_renderer) return;
    const Uint8 r = Channel(background.r), g = Channel(background.g), b = Channel(background.b);
    if (LayoutCoversOutput()) {
        SDL_SetRenderDrawColor(_renderer, r, g, b, 255);
        SDL_RenderClear(_renderer);
        return;
    }
    // Letterbox bars stay black; the layout area takes the camera's colour,
    // written opaque: blending a full-screen fill costs a read of every pixel.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawColor(_renderer, r, g, b, 255);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_FRect all{0, 0, _layout.x, _layout.y};
    SDL_RenderFillRectF(_renderer, &all);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

bool SdlRenderDevice::LayoutCoversOutput() const {
    // SDL fits a logical size without bars when the aspects agree this closely.
    const Vec2 output = OutputSize();
    if (_layout.y <= 0 || output.y <= 0) return false;
    return std::abs(_layout.x / _layout.y - output.x / output.y) < 0.0001f;
}

void SdlRenderDevice::DropStale() {
    Flush();
    std::erase_if(_textures, [](auto& kv) {
        if (kv.second.alive->alive) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture) {
    if (!_renderer || !texture.surface()) return nullptr;
    if (auto it = _textures.find(texture.InstanceId()); it != _textures.end()) {
        CachedTexture& cached = it->second;
        if (cached.version == texture.version()) return cached.texture;
        // Triangles collected so far sample the pixels as they were.
        Flush();
        // Pixels changed in memory (a glyph atlas grew): refresh the copy in place.
        int w = 0, h = 0;
        SDL_QueryTexture(cached.texture, nullptr, nullptr, &w, &h);
        if (w == texture.width() && h == texture.height()) {
            SDL_UpdateTexture(cached.texture, nullptr, texture.surface()->pixels, texture.surface()->pitch);
            cached.version = texture.version();
            return cached.texture;
        }
        SDL_DestroyTexture(cached.texture);
        _textures.erase(it);
    }
    SDL_Texture* gpu = SDL_CreateTextureFromSurface(_renderer, texture.surface());
    if (!gpu) {
        Log::Error("Texture '" + texture.Name() + "' could not be uploaded: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    // Sprites are scaled on a phone screen; linear filtering keeps their edges smooth.
    SDL_SetTextureScaleMode(gpu, SDL_ScaleModeLinear);
    _textures[texture.InstanceId()] = {texture.Token(), gpu, texture.version()};
    return gpu;
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                                    std::span<const int> indices) {
    if (!_renderer || vertices.empty() || indices.size() < 3) return;
    SDL_Texture* gpu = texture ? Upload(*texture) : nullptr;
    if (texture && !gpu) return;
    const int count = static_cast<int>(indices.size() / 3 * 3);
    if (!IndicesInRange(vertices, indices)) return;
    if (_software) {
        FitForSoftwareRasterizer(gpu, vertices, indices.first(count));
        vertices = _fittedVertices;
        indices = _fittedIndices;
        if (indices.empty()) return;
    }
    if (gpu != _batchTexture) {
        Flush();
        _batchTexture = gpu;
    }
    // Each draw brings vertices of its own, so no triangle of one shares a
    // corner with another's: SDL's software renderer pairs triangles into
    // rectangles by shared corners and so sees each draw as it was.
    const int base = static_cast<int>(_batchVertices.size());
    for (const auto& v : vertices) _batchVertices.push_back(ToSdl(v));
    for (int i : indices.first(indices.size() / 3 * 3)) _batchIndices.push_back(base + i);
}

void SdlRenderDevice::Flush() {
    if (_renderer && !_batchIndices.empty()) {
        SDL_RenderGeometry(_renderer, _batchTexture, _batchVertices.data(),
                           static_cast<int>(_batchVertices.size()), _batchIndices.data(),
                           static_cast<int>(_batchIndices.size()));
        ++_geometryCalls;
    }
    _batchVertices.clear();
    _batchIndices.clear();
}

void SdlRenderDevice::FitForSoftwareRasterizer(SDL_Texture* texture, std::span<const RenderVertex> vertices,
                                               std::span<const int> indices) {
    // SDL's software triangles work in 32-bit integers on output pixels at
    // twice their resolution: the doubled area times four, times a texel
    // coordinate, must stay below 2^31, and edge products overflow for
    // corners far outside the image. A shaken camera turns the full-screen
    // background off the axes, which takes it off SDL's fast rectangle path
    // and into this arithmetic, where it wrote far outside the texture.
    // Nothing outside the current space shows, so clip to it, and split
    // what is left into pieces small enough for the texture.
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    int texels = 1;
    if (texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        texels = std::max({1, w, h});
    }
    constexpr double LIMIT = 1u << 30;  // half of 2^31, for rounding on the way
    const double outputArea = LIMIT / (8.0 * texels);
    const float maxArea = static_cast<float>(outputArea / std::max(1e-6, double(scaleX) * scaleY));
    const Vec2 space = _space.x >= 1 && _space.y >= 1 ? _space : _layout;
    ClipAndSplitTriangles(vertices, indices, Rect{0, 0, space.x, space.y}, maxArea, _fittedVertices,
                          _fittedIndices);
}

void SdlRenderDevice::EndFrame() {
    Flush();
    SetLayoutSpace();
}

bool SdlRenderDevice::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!_renderer) {
        error = "no renderer to read from";
        return false;
    }
    Flush();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("cannot read the frame size: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, file.string().c_str()) != 0) {
        error = "cannot write '" + file.string() + "': " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
