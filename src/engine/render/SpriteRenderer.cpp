/*
 * Turns a sprite into textured quads. The drawn rectangle is split into tiles, and each tile is
 * placed around the pivot, mirrored, carried by the object's matrix to the screen and paired with
 * the part of the texture it shows. Tiled mode lays out each axis by itself and then crosses the
 * two. The bounds start from the same local rectangle and flips as the drawing, so a change to one
 * must be made in the other.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderDevice.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(SpriteRenderer, Renderer) {
    // The numbers must follow the order of the enumerators in the header, which have no explicit
    // values.
    TypeRegistry::Get().AddEnum(typeid(SpriteDrawMode), {{"Simple", 0}, {"Tiled", 1}});
    TypeRegistry::Get().AddEnum(typeid(SpriteTileMode), {{"Continuous", 0}, {"Adaptive", 1}});
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size)
        .Field("tileMode", &SpriteRenderer::tileMode)
        .Field("adaptiveModeThreshold", &SpriteRenderer::adaptiveModeThreshold);
}

namespace {

// One copy, or the cut piece of one, along a single axis.
struct Span {
    float start, length;          // world units along the axis
    float partStart, partLength;  // 0..1 of one copy
};

// Copies along one axis; a negative or zero length gives none.
std::vector<Span> LayoutAxis(float length, float tile, SpriteTileMode mode, float threshold) {
    std::vector<Span> out;
    // Written as negated comparisons so that NaN is turned away as well, before it reaches the
    // division and the cast to int.
    if (!(length > 1e-6f) || !(tile > 1e-6f)) return out;
    const float copies = length / tile;
    if (mode == SpriteTileMode::Adaptive) {
        int n = std::max(1, static_cast<int>(std::floor(copies)));
        // With threshold 0.5, 2.7 copies become three of 0.9 tile each, and 2.4 copies become two
        // of 1.2. Below one copy n stays 1: at 0.6 copies the fraction passes the threshold, but a
        // single squeezed copy is wanted, not two.
        if (copies - std::floor(copies) > math::Clamp01(threshold) && copies >= 1.0f) ++n;
        const float each = length / n;
        for (int i = 0; i < n; ++i) out.push_back({i * each, each, 0, 1});
        return out;
    }
    // A hair of tolerance so 3.0000001 copies give three, not a sliver more.
    const int whole = static_cast<int>(std::floor(copies + 1e-4f));
    for (int i = 0; i < whole; ++i) out.push_back({i * tile, tile, 0, 1});
    const float rest = length - whole * tile;
    // For length 2.5 and tile 1, whole is 2 and rest 0.5, so a last span at 2 shows the first half
    // of a copy. When the tolerance rounded the count up, rest is negative and nothing is added.
    if (rest > tile * 1e-4f) out.push_back({whole * tile, rest, 0, rest / tile});
    return out;
}

}  // namespace

// Tiles come row by row from the bottom, left to right; if either axis has no spans the result is
// empty.
std::vector<SpriteTile> SpriteRenderer::LayoutTiles(Vec2 size, Vec2 tileSize, SpriteTileMode mode,
                                                    float threshold) {
    std::vector<SpriteTile> out;
    auto xs = LayoutAxis(size.x, tileSize.x, mode, threshold);
    auto ys = LayoutAxis(size.y, tileSize.y, mode, threshold);
    for (const Span& y : ys) {
        for (const Span& x : xs) {
            out.push_back({{x.start, y.start, x.length, y.length},
                           {x.partStart, y.partStart, x.partLength, y.partLength}});
        }
    }
    return out;
}

Vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode == SpriteDrawMode::Tiled) return size;
    return sprite ? sprite->Size() : Vec2{};
}

std::vector<SpriteTile> SpriteRenderer::Tiles() const {
    if (!sprite) return {};
    Vec2 drawn = DrawnSize();
    if (drawMode == SpriteDrawMode::Simple) return {{{0, 0, drawn.x, drawn.y}, {0, 0, 1, 1}}};
    return LayoutTiles(drawn, sprite->Size(), tileMode, adaptiveModeThreshold);
}

// The span points into this renderer's own members, so use it before the next call, which may
// rewrite them.
std::span<const SpriteTile> SpriteRenderer::CachedTiles() {
    if (!sprite) return {};
    if (drawMode == SpriteDrawMode::Simple) {
        // Cheap enough to write every frame, and an animation swaps sprites every few.
        const Vec2 drawn = DrawnSize();
        _simpleTile = {{0, 0, drawn.x, drawn.y}, {0, 0, 1, 1}};
        return {&_simpleTile, 1};
    }
    // The sprite's size is in the key beside its address, so a new size under the same address is
    // noticed.
    const TileKey key{sprite.get(), DrawnSize(), sprite->Size(), drawMode, tileMode, adaptiveModeThreshold};
    if (!(key == _tileKey) || _tiles.empty()) {
        _tiles = Tiles();
        _tileKey = key;
    }
    return _tiles;
}

Rect SpriteRenderer::LocalRect() const {
    Vec2 drawn = DrawnSize();
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // Puts the pivot at the object's origin: a 2 x 4 sprite with pivot (0.5, 0) gives x -1, y 0,
    // width 2, height 4.
    return {-pivot.x * drawn.x, -pivot.y * drawn.y, drawn.x, drawn.y};
}

bool SpriteRenderer::GetWorldBounds(Rect& out) const {
    if (!sprite || !sprite->texture) return false;
    Rect r = LocalRect();
    if (r.width <= 0 || r.height <= 0) return false;
    Vec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
    // Mirroring about the pivot moves the box to the other side of it.
    if (flipX) lo.x = -std::exchange(hi.x, -lo.x);
    // With lo.y -1 and hi.y 3, exchange sets hi.y to 1 and hands back 3, so lo.y becomes -3 and lo
    // stays below hi.
    if (flipY) lo.y = -std::exchange(hi.y, -lo.y);
    // All four corners are needed, since under a rotation two opposite ones no longer span the
    // box.
    out = BoundsOf(transform()->LocalToWorldMatrix(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
    return true;
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    const Texture& texture = *sprite->texture;
    const Rect px = sprite->PixelRect();
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const Rect local = LocalRect();
    const Affine2 toScreen = context.worldToScreen * transform()->LocalToWorldMatrix();
    // The flip comes before the matrix, while the pivot is still at the origin. The uv of each
    // corner stays the same, so the picture itself is mirrored.
    auto place = [&](Vec2 p) {
        if (flipX) p.x = -p.x;
        if (flipY) p.y = -p.y;
        return toScreen.TransformPoint(p);
    };
    for (const SpriteTile& tile : CachedTiles()) {
        const float x0 = local.x + tile.area.x, y0 = local.y + tile.area.y;
        const float x1 = x0 + tile.area.width, y1 = y0 + tile.area.height;
        RenderQuad quad;
        quad.texture = &texture;
        quad.color = color;
        // Top-left, top-right, bottom-right, bottom-left as seen before any flip, with y pointing
        // up.
        quad.corners[0] = place({x0, y1});
        quad.corners[1] = place({x1, y1});
        quad.corners[2] = place({x1, y0});
        quad.corners[3] = place({x0, y0});
        // The part counts from the sprite's bottom; the texture from its top.
        const float u0 = (px.x + tile.part.x * px.width) / tw;
        const float u1 = (px.x + (tile.part.x + tile.part.width) * px.width) / tw;
        // For the bottom quarter (part.y 0, height 0.25) of a 100 pixel high sprite at px.y 0 in a
        // 200 pixel high texture, v runs from 0.375 to 0.5.
        const float vTop = (px.y + (1.0f - tile.part.y - tile.part.height) * px.height) / th;
        const float vBottom = (px.y + (1.0f - tile.part.y) * px.height) / th;
        quad.uv = {u0, vTop, u1 - u0, vBottom - vTop};
        context.device.DrawQuad(quad);
    }
}

}  // namespace engine
