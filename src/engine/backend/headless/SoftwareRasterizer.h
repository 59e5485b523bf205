#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

// 32-bit pixels with the bytes R, G, B, A in memory (SDL_PIXELFORMAT_RGBA32), row by row from the top.
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from the start of one row to the next
    // Which picture these pixels are and how often they changed, for telling
    // a picture drawn again from one that merely shares its memory; 0: unknown.
    uint64_t identity = 0;
    uint64_t version = 0;
};

// The pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const PixelRect&) const = default;
};

// Draws triangles into a PixelBuffer the way the window's renderer does:
// textures sampled bilinearly (clamped at their edges) and multiplied by the
// vertices' colours, blended over what is there by the source alpha. A pixel
// is covered when its centre lies inside, with the top-left rule on edges,
// so triangles that share an edge neither overlap nor leave a gap.
//
// Positions are target pixels, snapped to 1/16 pixel; texture coordinates
// run 0..1 over the texture. Anything outside the clip is never written, and
// triangles with corners far outside it, degenerate or not finite are cut
// down or dropped before any integer arithmetic sees them.
//
// Pairs of triangles that make an axis-aligned rectangle with an unrotated
// texture (sprites, tiles, glyphs, backgrounds) take a faster path that
// samples each column and row once; opaque pixels are written without
// reading what is under them. Scratch space is kept between calls, so
// drawing allocates nothing once it has grown.
//
// A large opaque rectangle drawn again exactly as before (a still
// background, frame after frame) is copied from the pixels it gave last
// time instead of being sampled again: its result depends on nothing else.
class SoftwareRasterizer {
public:
    // Also lifts the clip.
    void SetTarget(PixelBuffer target);
    // Clips what follows to `clip`, within the target.
    void SetClip(PixelRect clip);
    // Writes `color` opaque over `rect` within the target, whatever the clip.
    void Fill(PixelRect rect, Color color);
    // Indexed triangles (three indices per triangle), textured by `texture` or flat when it is null.
    // Indices outside `vertices` are the caller's to reject.
    void DrawTriangles(const PixelBuffer* texture, std::span<const RenderVertex> vertices,
                       std::span<const int> indices);

    // Drawing done so far, by path taken.
    uint64_t TrianglesDrawn() const { return _triangles; }
    uint64_t RectanglesDrawn() const { return _rectangles; }
    // Pixels shaded by either path (an opaque fill of the whole target not counted).
    uint64_t PixelsShaded() const { return _pixels; }
    // Rectangles copied from the same rectangle drawn before, and their pixels (not among those shaded).
    uint64_t RectanglesRepeated() const { return _repeated; }
    uint64_t PixelsRepeated() const { return _repeatedPixels; }

private:
    struct Corner;
    struct Sample {
        int i0 = 0, i1 = 0;   // neighbouring texels, clamped to the texture
        uint32_t weight = 0;  // of i1, 0..256
        // The same weights, for both texels' four channels at once: 256 - weight four times, then weight.
        alignas(16) uint16_t lanes[8] = {};
    };

    // What makes a textured rectangle's pixels: equal keys draw equal pixels.
    struct RectangleKey {
        uint64_t identity = 0, version = 0;
        Rect uv, bounds;
        uint32_t color = 0;
        PixelRect covered;
        bool operator==(const RectangleKey&) const = default;
    };
    // The last large opaque rectangle drawn, as it came out.
    struct StillRectangle {
        RectangleKey key;
        bool valid = false;
        std::vector<uint32_t> pixels;  // its covered pixels, row after row
    };

    // One row of a textured rectangle: `columns` across it, between the texel rows `above` and `below`.
    // False when some pixel of it was not opaque.
    static bool ShadeSampledRow(const Sample* columns, size_t count, const uint32_t* above,
                                const uint32_t* below, uint32_t rowWeight, bool pairs, uint32_t color,
                                uint32_t* out);
    bool CopyStill(const RectangleKey& key);
    void KeepStill(const RectangleKey& key);
    // Draws the two triangles starting at `first` as one rectangle when they make one.
    bool TryRectangle(const PixelBuffer* texture, std::span<const RenderVertex> vertices,
                      std::span<const int> indices, size_t first);
    void DrawTriangle(const PixelBuffer* texture, const RenderVertex& a, const RenderVertex& b,
                      const RenderVertex& c);
    void RasterizeTriangle(const PixelBuffer* texture, Corner a, Corner b, Corner c);

    PixelBuffer _target;
    PixelRect _clip;
    std::vector<Sample> _columns;  // the rectangle path's samples across a row
    StillRectangle _still;
    std::vector<RenderVertex> _clippedVertices;
    std::vector<int> _clippedIndices;
    uint64_t _triangles = 0;
    uint64_t _rectangles = 0;
    uint64_t _pixels = 0;
    uint64_t _repeated = 0;
    uint64_t _repeatedPixels = 0;
};

}  // namespace engine
