#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Tiled };
enum class SpriteTileMode { Continuous, Adaptive };

// One piece of a tiled sprite: where it sits in the drawn rectangle (world
// units from its bottom-left corner) and which part of the sprite it shows
// (0..1 from the sprite's bottom-left).
struct SpriteTile {
    Rect area;
    Rect part;
};

// Draws a sprite at its object's transform, tinted by `color`.
//
// Simple: the sprite at its own size. Tiled: `size` world units filled with
// copies of the sprite laid from the bottom-left corner; Continuous cuts the
// last copy on each axis, Adaptive stretches whole copies and adds one once
// the stretch passes `adaptiveModeThreshold` of a copy.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;  // mirrored about the pivot
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // drawn size in Tiled mode, world units before the transform's scale
    SpriteTileMode tileMode = SpriteTileMode::Continuous;
    float adaptiveModeThreshold = 0.5f;  // 0..1 of a copy

    // The size drawn, world units before the transform's scale.
    Vec2 DrawnSize() const;
    // The pieces a Tiled draw is made of; one piece in Simple mode.
    std::vector<SpriteTile> Tiles() const;
    static std::vector<SpriteTile> LayoutTiles(Vec2 size, Vec2 tileSize, SpriteTileMode mode,
                                               float threshold);

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

    // A change of the object's colour that keeps the rest: used by fades.
    void SetAlpha(float alpha) { color.a = alpha; }

private:
    // The drawn rectangle in the object's space, flips left out.
    Rect LocalRect() const;
    // Tiles() for drawing, laid out again only when what they depend on changed.
    std::span<const SpriteTile> CachedTiles();

    // A simple sprite's one tile is kept inline: most renderers never need the list.
    SpriteTile _simpleTile;
    std::vector<SpriteTile> _tiles;  // tiled mode
    struct TileKey {
        const Sprite* sprite = nullptr;
        Vec2 drawn, spriteSize;
        SpriteDrawMode mode = SpriteDrawMode::Simple;
        SpriteTileMode tileMode = SpriteTileMode::Continuous;
        float threshold = 0;
        bool operator==(const TileKey&) const = default;
    } _tileKey;
};

}  // namespace engine
