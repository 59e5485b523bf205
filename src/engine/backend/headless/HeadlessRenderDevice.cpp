/*
 * Renders frames on the CPU into an SDL surface that this device owns. A drawing space is turned
 * into a scale, a whole-pixel offset and a viewport; draws move their vertices through it and
 * clips are kept inside it. BeginFrame returns to the layout space and paints the background, so a
 * canvas space has to be chosen after it. Without an image, drawing does nothing and screenshots
 * report an error.
 */
#include "engine/backend/headless/HeadlessRenderDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

SDL_Surface* MakeImage(int width, int height) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!image) Log::Error(std::string("Headless frame image could not be made: ") + SDL_GetError());
    return image;
}

PixelBuffer PixelsOf(SDL_Surface* surface) {
    // Texels are handled as 32-bit words with red in the first byte, so a surface in another
    // format yields an empty buffer, and a texture like that is not drawn.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return {};
    // SDL gives the pitch in bytes, while the rasterizer steps in pixels of four bytes.
    return {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

}  // namespace

HeadlessRenderDevice::HeadlessRenderDevice(int width, int height, Vec2 layout)
    : _image(MakeImage(width, height)), _layout(layout) {
    // SetTarget opens the clip to the whole image, so the layout space must be set after it to
    // keep drawing off the bars.
    _rasterizer.SetTarget(PixelsOf(_image));
    SetLayoutSpace();
}

HeadlessRenderDevice::~HeadlessRenderDevice() {
    // The surface is freed here alone; a pointer taken from image() is dead after this.
    if (_image) SDL_FreeSurface(_image);
}

Vec2 HeadlessRenderDevice::OutputSize() const {
    if (!_image) return _layout;
    return {static_cast<float>(_image->w), static_cast<float>(_image->h)};
}

HeadlessRenderDevice::Placement HeadlessRenderDevice::Place(Vec2 logical) const {
    // The window's renderer fits a logical size this way: scaled to fit, a
    // bar on one side only when the aspects differ, offsets in whole pixels.
    Placement p;
    p.logical = logical;
    const int w = _image ? _image->w : 1, h = _image ? _image->h : 1;
    p.viewport = {0, 0, w, h};
    // Written as a negated test so that NaN is refused too; the space then has scale 1, no offset
    // and the full image.
    if (!(logical.x >= 1 && logical.y >= 1)) return p;
    const float want = logical.x / logical.y, real = static_cast<float>(w) / static_cast<float>(h);
    if (std::abs(want - real) < 0.0001f) {
        p.scale = static_cast<float>(w) / logical.x;
    } else if (want > real) {
        // Wider than the image, so the width decides. A 1080x1920 space on a 1080x2400 image gets
        // scale 1 and offsetY 240, and shows rows 240 to 2159.
        p.scale = static_cast<float>(w) / logical.x;
        const int shown = static_cast<int>(std::floor(logical.y * p.scale));
        p.offsetY = (h - shown) / 2;
        p.viewport = {0, p.offsetY, w, p.offsetY + shown};
    } else {
        // Here the height decides. A 1080x1920 space on a 1920x1080 image gets scale 0.5625; 607.5
        // columns are floored to 607, offsetX is 656, and the viewport ends before column 1263.
        p.scale = static_cast<float>(h) / logical.y;
        const int shown = static_cast<int>(std::floor(logical.x * p.scale));
        p.offsetX = (w - shown) / 2;
        p.viewport = {p.offsetX, 0, p.offsetX + shown, h};
    }
    return p;
}

void HeadlessRenderDevice::SetCanvasSpace(Vec2 size) {
    // An unusable size leaves the current space and clip as they were.
    if (!(size.x >= 1 && size.y >= 1 && std::isfinite(size.x) && std::isfinite(size.y))) return;
    // A canvas size with the output's aspect fills it without bars.
    _space = Place({std::round(size.x), std::round(size.y)});
    _rasterizer.SetClip(_space.viewport);
}

void HeadlessRenderDevice::SetLayoutSpace() {
    _space = Place(_layout);
    _rasterizer.SetClip(_space.viewport);
}

void HeadlessRenderDevice::SetClipRect(const std::optional<Rect>& rect) {
    const PixelRect& view = _space.viewport;
    if (!rect) {
        _rasterizer.SetClip(view);
        return;
    }
    // Whole units of the space first, then output pixels, as the window's renderer rounds them.
    const double s = _space.scale;
    // The rectangle grows outwards to whole units: x 10.6 with width 5 covers 10 to 16, which at
    // scale 0.5 and no offset is pixels 5 to 8.
    const double x0 = std::floor(rect->x), y0 = std::floor(rect->y);
    const double w = std::max(0.0, std::ceil(double(rect->x) + rect->width) - x0);
    const double h = std::max(0.0, std::ceil(double(rect->y) + rect->height) - y0);
    // Edges held well outside any image before they become ints; a NaN edge shows nothing.
    auto pixels = [](double v) { return v > -1e9 ? static_cast<int>(std::min(v, 1e9)) : -1000000000; };
    const double left = std::floor(x0 * s) + _space.offsetX, top = std::floor(y0 * s) + _space.offsetY;
    PixelRect clip{pixels(left), pixels(top), pixels(left + std::ceil(w * s)),
                   pixels(top + std::ceil(h * s))};
    if (std::isnan(left) || std::isnan(top) || std::isnan(w) || std::isnan(h)) clip = {};
    // Cut to the viewport, so that a clip reaching past the space cannot let drawing onto the
    // bars.
    _rasterizer.SetClip({std::max(clip.x0, view.x0), std::max(clip.y0, view.y0), std::min(clip.x1, view.x1),
                         std::min(clip.y1, view.y1)});
}

void HeadlessRenderDevice::BeginFrame(Color background) {
    if (!_image) return;
    SetLayoutSpace();
    const Placement layout = _space;
    const PixelRect all{0, 0, _image->w, _image->h};
    const PixelRect& view = layout.viewport;
    // Letterbox bars stay black; the layout area takes the camera's colour, written opaque.
    if (view.x0 > all.x0 || view.y0 > all.y0 || view.x1 < all.x1 || view.y1 < all.y1) {
        // Fill ignores the clip and stops only at the image's edges, which is how the bars can be
        // painted while the clip is the viewport.
        _rasterizer.Fill(all, Color::Black());
    }
    _rasterizer.Fill(view, background);
}

void HeadlessRenderDevice::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                                         std::span<const int> indices) {
    if (!_image || vertices.empty() || indices.size() < 3) return;
    // Drops a trailing partial triangle: 8 indices draw as 6.
    const size_t count = indices.size() / 3 * 3;
    // The rasterizer reads vertices by index without checking, so one bad index has to cancel the
    // whole draw here.
    if (!IndicesInRange(vertices, indices)) return;
    PixelBuffer pixels;
    SDL_Surface* surface = texture ? texture->surface() : nullptr;
    if (texture) {
        pixels = PixelsOf(surface);
        if (!pixels.pixels) return;  // an empty texture, or one whose pixels could not be read
        // The rasterizer may copy back a large opaque rectangle it drew before if identity and
        // version both match, so changed pixels need a new version to show.
        pixels.identity = texture->InstanceId();
        pixels.version = texture->version();
    }
    _outputVertices.resize(vertices.size());
    const float s = _space.scale;
    const Vec2 offset{static_cast<float>(_space.offsetX), static_cast<float>(_space.offsetY)};
    for (size_t i = 0; i < vertices.size(); ++i) {
        _outputVertices[i] = vertices[i];
        _outputVertices[i].position = vertices[i].position * s + offset;
    }
    const bool locked = surface && SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (locked) {
        const PixelBuffer unlocked = pixels;
        // A surface that needs locking has a valid pixel pointer only while locked, so it is read
        // again. The fresh buffer lacks identity and version, hence the copies.
        pixels = PixelsOf(surface);
        pixels.identity = unlocked.identity;
        pixels.version = unlocked.version;
    }
    _rasterizer.DrawTriangles(texture ? &pixels : nullptr, _outputVertices, indices.first(count));
    if (locked) SDL_UnlockSurface(surface);
}

void HeadlessRenderDevice::EndFrame() {
    SetLayoutSpace();
}

bool HeadlessRenderDevice::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!_image) {
        error = "no frame image";
        return false;
    }
    if (IMG_SavePNG(_image, file.string().c_str()) != 0) {
        error = "cannot write '" + file.string() + "': " + IMG_GetError();
        return false;
    }
    return true;
}

Color HeadlessRenderDevice::PixelAt(Vec2 layoutPoint) const {
    if (!_image) return Color::Clear();
    // Placed anew from the layout, since the current space may be a canvas.
    const Placement layout = Place(_layout);
    const float fx = std::floor(layout.offsetX + layoutPoint.x * layout.scale);
    const float fy = std::floor(layout.offsetY + layoutPoint.y * layout.scale);
    // Points off the image, and NaN, read as clear; a point just outside the layout can still land
    // on a bar and return its colour.
    if (!(fx >= 0 && fy >= 0 && fx < _image->w && fy < _image->h)) return Color::Clear();
    const auto* row = static_cast<const Uint8*>(_image->pixels) + static_cast<size_t>(fy) * _image->pitch;
    // RGBA32 names the byte order in memory, so red comes first on any machine.
    const Uint8* p = row + static_cast<size_t>(fx) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
