#include "engine/backend/headless/SoftwareRasterizer.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/render/TriangleClip.h"

namespace engine {
namespace {

// Positions are snapped to 1/16 pixel; pixel centres sit at +8.
constexpr int SUBPIXEL_BITS = 4;
constexpr int64_t ONE = 1 << SUBPIXEL_BITS;
constexpr int64_t HALF = ONE / 2;
// Triangles whose corners stay this many pixels from the clip are drawn as
// they are; 64-bit edge arithmetic has room to spare there. Anything larger
// is cut to the clip first.
constexpr float GUARD_BAND = 16384.0f;

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}
int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
    return -FloorDiv(-n, d);
}

// 0..1 to 0..255, rounded as the window's renderer rounds vertex colours; NaN reads as 0.
uint32_t ColorByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint32_t>(std::lround(v * 255.0f));
}

uint32_t Pack(const Color& c) {
    return ColorByte(c.r) | ColorByte(c.g) << 8 | ColorByte(c.b) << 16 | ColorByte(c.a) << 24;
}

// a * b / 255, rounded, for bytes.
uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

uint32_t Modulate(uint32_t texel, uint32_t color) {
    return Mul255(texel & 0xFF, color & 0xFF) | Mul255(texel >> 8 & 0xFF, color >> 8 & 0xFF) << 8 |
           Mul255(texel >> 16 & 0xFF, color >> 16 & 0xFF) << 16 | Mul255(texel >> 24, color >> 24) << 24;
}

// Two bytes per word at once (bits 0-7 and 16-23): x / 255 rounded, for x of up to 255 * 255 in each.
uint32_t Div255Pair(uint32_t x) {
    x += 0x00800080;
    return ((x + ((x >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// `src` over `dst` by the source alpha `a` (1..254): colours mixed, alpha added to what is there.
uint32_t Blend(uint32_t dst, uint32_t src, uint32_t a) {
    const uint32_t keep = 255 - a;
    const uint32_t rb = (src & 0x00FF00FF) * a + (dst & 0x00FF00FF) * keep;
    const uint32_t ga = ((src >> 8 & 0xFF) | 0x00FF0000) * a + (dst >> 8 & 0x00FF00FF) * keep;
    return Div255Pair(rb) | Div255Pair(ga) << 8;
}

void Put(uint32_t& dst, uint32_t src) {
    const uint32_t a = src >> 24;
    if (a == 255) {
        dst = src;
    } else if (a != 0) {
        dst = Blend(dst, src, a);
    }
}

// Between two texels by `w` of 256 towards the second.
uint32_t Lerp(uint32_t c0, uint32_t c1, uint32_t w) {
    const uint32_t keep = 256 - w;
    const uint32_t rb = ((c0 & 0x00FF00FF) * keep + (c1 & 0x00FF00FF) * w) >> 8 & 0x00FF00FF;
    const uint32_t ga = ((c0 >> 8 & 0x00FF00FF) * keep + (c1 >> 8 & 0x00FF00FF) * w) >> 8 & 0x00FF00FF;
    return rb | ga << 8;
}

// Neighbouring texels around `at` (texel units, centres at whole numbers), clamped to 0..size-1.
// i1 is i0 + 1 whenever the texture is two texels or more across: the last texel is all of the second.
inline void Neighbours(float at, int size, int& i0, int& i1, uint32_t& weight) {
    const float last = static_cast<float>(size - 1);
    if (!(at > 0.0f)) at = 0.0f;  // NaN too
    if (at > last) at = last;
    i0 = static_cast<int>(at);
    weight = static_cast<uint32_t>((at - static_cast<float>(i0)) * 256.0f);
    if (i0 >= size - 1) {
        i0 = std::max(size - 2, 0);
        weight = size > 1 ? 256 : 0;
    }
    i1 = std::min(i0 + 1, size - 1);
}

// Four channels of two pixels side by side, 16 bits each: the rectangle path shades two pixels at a time.
using Lanes = uint16_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(8)));

[[gnu::always_inline]] inline Lanes Widen(const uint32_t* twoPixels) {
    Bytes b;
    std::memcpy(&b, twoPixels, sizeof b);
    return __builtin_convertvector(b, Lanes);
}
[[gnu::always_inline]] inline void Narrow(Lanes v, uint32_t* twoPixels) {
    const Bytes b = __builtin_convertvector(v, Bytes);
    std::memcpy(twoPixels, &b, sizeof b);
}
[[gnu::always_inline]] inline Lanes Splat(uint32_t v) {
    return Lanes{} + static_cast<uint16_t>(v);
}
// x / 255 rounded, for x up to 255 * 255 in each lane.
[[gnu::always_inline]] inline Lanes Div255(Lanes x) {
    x += Splat(128);
    return (x + (x >> 8)) >> 8;
}

// Two neighbouring pixels of a sampled row: bilinear texels, tinted unless `tint` is white, blended over
// `out`.
[[gnu::always_inline]] inline bool ShadePair(const uint32_t* above, const uint32_t* below, Lanes keepY,
                                             Lanes takeY, const Lanes& first, int firstTexel,
                                             const Lanes& second, int secondTexel, bool white, Lanes tint,
                                             uint32_t* out) {
    const Lanes a = ((Widen(above + firstTexel) * keepY + Widen(below + firstTexel) * takeY) >> 8) * first;
    const Lanes b = ((Widen(above + secondTexel) * keepY + Widen(below + secondTexel) * takeY) >> 8) * second;
    Lanes texels = (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                    __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15)) >>
                   8;
    if (!white) texels = Div255(texels * tint);
    if (texels[3] == 255 && texels[7] == 255) {  // opaque: what is under them does not matter
        Narrow(texels, out);
        return true;
    }
    const Lanes alpha = __builtin_shufflevector(texels, texels, 3, 3, 3, 3, 7, 7, 7, 7);
    // The source's alpha lane reads as 255, so the result's alpha is alpha + dst alpha * (1 - alpha).
    const Lanes source = texels | Lanes{0, 0, 0, 255, 0, 0, 0, 255};
    Narrow(Div255(source * alpha + Widen(out) * (Splat(255) - alpha)), out);
    return false;
}

uint32_t SampleBilinear(const PixelBuffer& t, float x, float y) {
    int x0, x1, y0, y1;
    uint32_t wx, wy;
    Neighbours(x, t.width, x0, x1, wx);
    Neighbours(y, t.height, y0, y1, wy);
    const uint32_t* row0 = t.pixels + static_cast<size_t>(y0) * t.stride;
    const uint32_t* row1 = t.pixels + static_cast<size_t>(y1) * t.stride;
    return Lerp(Lerp(row0[x0], row0[x1], wx), Lerp(row1[x0], row1[x1], wx), wy);
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Pixel columns whose centres lie in [from, to) (snapped positions).
void CoveredRange(int64_t from, int64_t to, int& first, int& end) {
    first = static_cast<int>(CeilDiv(from - HALF, ONE));
    end = static_cast<int>(CeilDiv(to - HALF, ONE));
}

int64_t Snap(float v) {
    return static_cast<int64_t>(std::lround(v * static_cast<float>(ONE)));
}

}  // namespace

// A triangle corner ready for the edge arithmetic.
struct SoftwareRasterizer::Corner {
    int64_t x = 0, y = 0;              // 1/16 pixels
    float u = 0, v = 0;                // texels, centres at whole numbers
    float r = 0, g = 0, b = 0, a = 0;  // 0..255
};

void SoftwareRasterizer::SetTarget(PixelBuffer target) {
    _target = target;
    _still.valid = false;
    SetClip({0, 0, target.width, target.height});
}

void SoftwareRasterizer::SetClip(PixelRect clip) {
    _clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, _target.width),
             std::min(clip.y1, _target.height)};
}

void SoftwareRasterizer::Fill(PixelRect rect, Color color) {
    const uint32_t value = Pack(color) | 0xFF000000u;
    const int x0 = std::max(rect.x0, 0), x1 = std::min(rect.x1, _target.width);
    const int y0 = std::max(rect.y0, 0), y1 = std::min(rect.y1, _target.height);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y)
        std::fill_n(_target.pixels + static_cast<size_t>(y) * _target.stride + x0, x1 - x0, value);
}

void SoftwareRasterizer::DrawTriangles(const PixelBuffer* texture, std::span<const RenderVertex> vertices,
                                       std::span<const int> indices) {
    if (!_target.pixels || _clip.Empty()) return;
    if (texture && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) return;
    const size_t count = indices.size() / 3 * 3;
    for (size_t t = 0; t < count; t += 3) {
        if (t + 6 <= count && TryRectangle(texture, vertices, indices, t)) {
            t += 3;
            continue;
        }
        DrawTriangle(texture, vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]);
    }
}

// x86 cores with wider vector instructions run the same lanes in fewer of them; picked once, at load.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
bool SoftwareRasterizer::ShadeSampledRow(const Sample* columns, size_t count, const uint32_t* above,
                                         const uint32_t* below, uint32_t rowWeight, bool pairs, uint32_t color,
                                         uint32_t* out) {
    bool opaque = true;
    const bool white = color == 0xFFFFFFFFu;
    const uint16_t r = color & 0xFF, g = color >> 8 & 0xFF, b = color >> 16 & 0xFF, a = color >> 24;
    const Lanes tint{r, g, b, a, r, g, b, a};
    size_t k = 0;
    if (pairs) {
        const Lanes keepY = Splat(256 - rowWeight), takeY = Splat(rowWeight);
        for (; k + 1 < count; k += 2) {
            Lanes w0, w1;
            std::memcpy(&w0, columns[k].lanes, sizeof w0);
            std::memcpy(&w1, columns[k + 1].lanes, sizeof w1);
            opaque &= ShadePair(above, below, keepY, takeY, w0, columns[k].i0, w1, columns[k + 1].i0, white,
                                tint, out + k);
        }
    }
    for (; k < count; ++k) {
        const Sample& s = columns[k];
        uint32_t texel = Lerp(above[s.i0], above[s.i1], s.weight);
        if (rowWeight) texel = Lerp(texel, Lerp(below[s.i0], below[s.i1], s.weight), rowWeight);
        const uint32_t shaded = white ? texel : Modulate(texel, color);
        opaque &= shaded >> 24 == 255;
        Put(out[k], shaded);
    }
    return opaque;
}

bool SoftwareRasterizer::TryRectangle(const PixelBuffer* texture, std::span<const RenderVertex> vertices,
                                      std::span<const int> indices, size_t first) {
    const RenderVertex* v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = &vertices[indices[first + i]];
        if (!Finite(v[i]->position) || !Finite(v[i]->uv)) return false;
    }
    float left = v[0]->position.x, right = left, top = v[0]->position.y, bottom = top;
    for (const RenderVertex* p : v) {
        left = std::min(left, p->position.x);
        right = std::max(right, p->position.x);
        top = std::min(top, p->position.y);
        bottom = std::max(bottom, p->position.y);
    }
    if (!(left < right && top < bottom)) return false;
    // Every corner on a corner of the bounds (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right),
    // each triangle on three of them, the two leaving out opposite ones: together they cover the bounds.
    const RenderVertex* at[4] = {};
    int missing[2] = {};
    for (int tri = 0; tri < 2; ++tri) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const RenderVertex& p = *v[tri * 3 + k];
            const bool onX = p.position.x == left || p.position.x == right;
            const bool onY = p.position.y == top || p.position.y == bottom;
            if (!onX || !onY) return false;
            const int corner = (p.position.x == right ? 1 : 0) | (p.position.y == bottom ? 2 : 0);
            if (seen & (1 << corner)) return false;
            seen |= 1 << corner;
            if (!at[corner]) {
                at[corner] = &p;
            } else if (at[corner]->uv != p.uv || at[corner]->color != p.color) {
                return false;
            }
        }
        missing[tri] = std::countr_zero(static_cast<unsigned>(~seen & 0xF));
    }
    if ((missing[0] ^ missing[1]) != 3) return false;
    const Color color = at[0]->color;
    for (const RenderVertex* c : at) {
        if (c->color != color) return false;
    }
    // The texture unrotated: u runs with x alone and v with y alone.
    if (texture && (at[0]->uv.y != at[1]->uv.y || at[2]->uv.y != at[3]->uv.y || at[0]->uv.x != at[2]->uv.x ||
                    at[1]->uv.x != at[3]->uv.x)) {
        return false;
    }
    ++_rectangles;

    // What is covered, from positions held inside the clip (further out nothing shows),
    // snapped as the triangles are so both paths cover the same pixels.
    auto hold = [](float v, int lo, int hi) { return std::clamp(v, float(lo) - 2.0f, float(hi) + 2.0f); };
    int x0, x1, y0, y1;
    CoveredRange(Snap(hold(left, _clip.x0, _clip.x1)), Snap(hold(right, _clip.x0, _clip.x1)), x0, x1);
    CoveredRange(Snap(hold(top, _clip.y0, _clip.y1)), Snap(hold(bottom, _clip.y0, _clip.y1)), y0, y1);
    x0 = std::max(x0, _clip.x0);
    x1 = std::min(x1, _clip.x1);
    y0 = std::max(y0, _clip.y0);
    y1 = std::min(y1, _clip.y1);
    if (x0 >= x1 || y0 >= y1) return true;
    const uint32_t packed = Pack(color);
    // A quarter of the target or more, and a picture that says which it is: worth keeping as drawn.
    const uint64_t area = uint64_t(x1 - x0) * uint64_t(y1 - y0);
    const bool large =
        texture && texture->identity != 0 && area * 4 >= uint64_t(_target.width) * uint64_t(_target.height);
    RectangleKey key;
    if (large) {
        key = {texture->identity,
               texture->version,
               Rect{at[0]->uv.x, at[0]->uv.y, at[3]->uv.x - at[0]->uv.x, at[3]->uv.y - at[0]->uv.y},
               Rect{left, top, right - left, bottom - top},
               packed,
               {x0, y0, x1, y1}};
        if (CopyStill(key)) return true;
    }
    _pixels += area;
    const size_t stride = static_cast<size_t>(_target.stride);

    if (!texture) {
        const uint32_t a = packed >> 24;
        if (a == 0) return true;
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = _target.pixels + y * stride;
            if (a == 255) {
                std::fill_n(row + x0, x1 - x0, packed);
                continue;
            }
            for (int x = x0; x < x1; ++x) row[x] = Blend(row[x], packed, a);
        }
        return true;
    }

    // Texel coordinates at pixel centres, from the unsnapped corners.
    const double uLeft = at[0]->uv.x * double(texture->width), uRight = at[1]->uv.x * double(texture->width);
    const double vTop = at[0]->uv.y * double(texture->height),
                 vBottom = at[2]->uv.y * double(texture->height);
    const double uPerPixel = (uRight - uLeft) / (double(right) - left);
    const double vPerPixel = (vBottom - vTop) / (double(bottom) - top);
    _columns.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        Sample& s = _columns[x - x0];
        const double u = uLeft + (x + 0.5 - left) * uPerPixel - 0.5;
        Neighbours(static_cast<float>(u), texture->width, s.i0, s.i1, s.weight);
        for (int k = 0; k < 8; ++k) s.lanes[k] = static_cast<uint16_t>(k < 4 ? 256 - s.weight : s.weight);
    }
    // Pairs of pixels read two texels side by side, which a texture one texel across does not have.
    const bool pairs = texture->width >= 2 && texture->height >= 2;
    bool opaque = true;
    for (int y = y0; y < y1; ++y) {
        Sample row;
        Neighbours(static_cast<float>(vTop + (y + 0.5 - top) * vPerPixel - 0.5), texture->height, row.i0,
                   row.i1, row.weight);
        opaque &= ShadeSampledRow(_columns.data(), _columns.size(),
                                  texture->pixels + static_cast<size_t>(row.i0) * texture->stride,
                                  texture->pixels + static_cast<size_t>(row.i1) * texture->stride, row.weight,
                                  pairs, packed, _target.pixels + y * stride + x0);
    }
    // Opaque all over, it came out the same whatever was under it.
    if (large && opaque) KeepStill(key);
    return true;
}

bool SoftwareRasterizer::CopyStill(const RectangleKey& key) {
    if (!_still.valid || !(_still.key == key)) return false;
    const PixelRect& r = key.covered;
    const size_t width = static_cast<size_t>(r.x1 - r.x0);
    const uint32_t* from = _still.pixels.data();
    for (int y = r.y0; y < r.y1; ++y, from += width)
        std::memcpy(_target.pixels + static_cast<size_t>(y) * _target.stride + r.x0, from, width * 4);
    ++_repeated;
    _repeatedPixels += width * static_cast<size_t>(r.y1 - r.y0);
    return true;
}

void SoftwareRasterizer::KeepStill(const RectangleKey& key) {
    const PixelRect& r = key.covered;
    const size_t width = static_cast<size_t>(r.x1 - r.x0);
    _still.pixels.resize(width * static_cast<size_t>(r.y1 - r.y0));
    uint32_t* to = _still.pixels.data();
    for (int y = r.y0; y < r.y1; ++y, to += width)
        std::memcpy(to, _target.pixels + static_cast<size_t>(y) * _target.stride + r.x0, width * 4);
    _still.key = key;
    _still.valid = true;
}

void SoftwareRasterizer::DrawTriangle(const PixelBuffer* texture, const RenderVertex& a,
                                      const RenderVertex& b, const RenderVertex& c) {
    if (!Finite(a.position) || !Finite(b.position) || !Finite(c.position)) return;
    if (texture && (!Finite(a.uv) || !Finite(b.uv) || !Finite(c.uv))) return;
    const Rect guard{_clip.x0 - GUARD_BAND, _clip.y0 - GUARD_BAND, (_clip.x1 - _clip.x0) + 2 * GUARD_BAND,
                     (_clip.y1 - _clip.y0) + 2 * GUARD_BAND};
    auto corner = [&](const RenderVertex& p) {
        Corner out;
        out.x = Snap(p.position.x);
        out.y = Snap(p.position.y);
        if (texture) {
            out.u = p.uv.x * static_cast<float>(texture->width) - 0.5f;
            out.v = p.uv.y * static_cast<float>(texture->height) - 0.5f;
        }
        out.r = static_cast<float>(ColorByte(p.color.r));
        out.g = static_cast<float>(ColorByte(p.color.g));
        out.b = static_cast<float>(ColorByte(p.color.b));
        out.a = static_cast<float>(ColorByte(p.color.a));
        return out;
    };
    if (guard.Contains(a.position) && guard.Contains(b.position) && guard.Contains(c.position)) {
        RasterizeTriangle(texture, corner(a), corner(b), corner(c));
        return;
    }
    // Cut to (a little more than) the clip; what is left is drawn in pieces sharing their edges exactly.
    const RenderVertex whole[3] = {a, b, c};
    const int order[3] = {0, 1, 2};
    const Rect bounds{_clip.x0 - 1.0f, _clip.y0 - 1.0f, (_clip.x1 - _clip.x0) + 2.0f,
                      (_clip.y1 - _clip.y0) + 2.0f};
    ClipAndSplitTriangles(whole, order, bounds, FLT_MAX, _clippedVertices, _clippedIndices);
    for (size_t t = 0; t + 2 < _clippedIndices.size(); t += 3) {
        const RenderVertex& p = _clippedVertices[_clippedIndices[t]];
        const RenderVertex& q = _clippedVertices[_clippedIndices[t + 1]];
        const RenderVertex& r = _clippedVertices[_clippedIndices[t + 2]];
        // Rounding on the way may leave a corner just out; nothing far out is ever snapped.
        if (!guard.Contains(p.position) || !guard.Contains(q.position) || !guard.Contains(r.position))
            continue;
        if (texture && (!Finite(p.uv) || !Finite(q.uv) || !Finite(r.uv))) continue;
        RasterizeTriangle(texture, corner(p), corner(q), corner(r));
    }
}

void SoftwareRasterizer::RasterizeTriangle(const PixelBuffer* texture, Corner a, Corner b, Corner c) {
    int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    ++_triangles;
    // Edges a->b, b->c, c->a, each with the interior on the side where its edge function is positive.
    struct Edge {
        int64_t x, y, dx, dy;
        int64_t bias;  // pixel centres exactly on the edge count only on top and left edges
    };
    auto edge = [](const Corner& p, const Corner& q) {
        const int64_t dx = q.x - p.x, dy = q.y - p.y;
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        return Edge{p.x, p.y, dx, dy, topLeft ? 0 : 1};
    };
    const Edge edges[3] = {edge(a, b), edge(b, c), edge(c, a)};

    int yFirst, yEnd;
    CoveredRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}) + 1, yFirst, yEnd);
    yFirst = std::max(yFirst, _clip.y0);
    yEnd = std::min(yEnd, _clip.y1);
    if (yFirst >= yEnd) return;

    // Attributes are planes over the pixel: value at a plus gradients times the distance from a.
    const double ax = double(a.x) / ONE, ay = double(a.y) / ONE;
    const double e1x = double(b.x - a.x) / ONE, e1y = double(b.y - a.y) / ONE;
    const double e2x = double(c.x - a.x) / ONE, e2y = double(c.y - a.y) / ONE;
    const double det = double(area) / (ONE * ONE);
    struct Plane {
        float at = 0, dx = 0, dy = 0;
        float At(double x, double y, double ax, double ay) const {
            return static_cast<float>(at + dx * (x - ax) + dy * (y - ay));
        }
    };
    auto plane = [&](float va, float vb, float vc) {
        const double d1 = double(vb) - va, d2 = double(vc) - va;
        return Plane{va, static_cast<float>((d1 * e2y - d2 * e1y) / det),
                     static_cast<float>((d2 * e1x - d1 * e2x) / det)};
    };
    const Plane u = plane(a.u, b.u, c.u), v = plane(a.v, b.v, c.v);
    const bool uniform = a.r == b.r && b.r == c.r && a.g == b.g && b.g == c.g && a.b == b.b && b.b == c.b &&
                         a.a == b.a && b.a == c.a;
    const uint32_t packed = static_cast<uint32_t>(a.r) | static_cast<uint32_t>(a.g) << 8 |
                            static_cast<uint32_t>(a.b) << 16 | static_cast<uint32_t>(a.a) << 24;
    const Plane pr = plane(a.r, b.r, c.r), pg = plane(a.g, b.g, c.g), pb = plane(a.b, b.b, c.b),
                pa = plane(a.a, b.a, c.a);
    auto byte = [](float value) {
        if (!(value > 0.0f)) return 0u;
        return value >= 255.0f ? 255u : static_cast<uint32_t>(value + 0.5f);
    };

    for (int y = yFirst; y < yEnd; ++y) {
        // The span of this row inside all three edges, solved per edge rather than tested per pixel.
        const int64_t centreY = int64_t(y) * ONE + HALF;
        int64_t first = _clip.x0, end = _clip.x1;
        for (const Edge& e : edges) {
            // Edge function at pixel x: dx * (centreY - e.y) - dy * (x * ONE + HALF - e.x) >= bias.
            const int64_t across = e.dx * (centreY - e.y);
            if (e.dy == 0) {
                if (across < e.bias) end = first;
            } else if (e.dy > 0) {
                end = std::min(end, FloorDiv(across - e.bias + e.dy * (e.x - HALF), ONE * e.dy) + 1);
            } else {
                const int64_t n = -e.dy;
                first = std::max(first, CeilDiv(e.bias - across + n * (e.x - HALF), ONE * n));
            }
        }
        if (first >= end) continue;
        const int x0 = static_cast<int>(first), x1 = static_cast<int>(end);
        _pixels += uint64_t(x1 - x0);
        uint32_t* out = _target.pixels + static_cast<size_t>(y) * _target.stride;
        const double cx = x0 + 0.5, cy = y + 0.5;
        if (!texture && uniform) {
            const uint32_t alpha = packed >> 24;
            if (alpha == 255) {
                std::fill(out + x0, out + x1, packed);
            } else if (alpha != 0) {
                for (int x = x0; x < x1; ++x) out[x] = Blend(out[x], packed, alpha);
            }
            continue;
        }
        float tu = u.At(cx, cy, ax, ay), tv = v.At(cx, cy, ax, ay);
        float r = pr.At(cx, cy, ax, ay), g = pg.At(cx, cy, ax, ay), bl = pb.At(cx, cy, ax, ay),
              al = pa.At(cx, cy, ax, ay);
        for (int x = x0; x < x1; ++x) {
            const uint32_t color =
                uniform ? packed : byte(r) | byte(g) << 8 | byte(bl) << 16 | byte(al) << 24;
            uint32_t src = color;
            if (texture) {
                src = SampleBilinear(*texture, tu, tv);
                if (color != 0xFFFFFFFFu) src = Modulate(src, color);
            }
            Put(out[x], src);
            tu += u.dx;
            tv += v.dx;
            r += pr.dx;
            g += pg.dx;
            bl += pb.dx;
            al += pa.dx;
        }
    }
}

}  // namespace engine
