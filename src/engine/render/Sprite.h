#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Edges of a sprite that a sliced image keeps at their size while the middle
// stretches: pixels of the sprite's rect, each inward from its own side.
//   "border": [16, 16, 16, 16]   (left, top, right, bottom)
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

template <>
struct FieldCodec<SpriteBorder> {
    static bool Read(SpriteBorder& out, const nlohmann::json& j, LoadContext& ctx);
};

// A region of a texture with a size in world units and a pivot.
//
//   {"type": "Sprite", "texture": "@Sprites/Demo/HeroSheet", "rect": [0, 0, 128, 128],
//    "pixelsPerUnit": 100, "pivot": [0.5, 0]}
//
// A plain image path ("@Sprites/Demo/Crate" with Crate.svg or Crate.png) also
// loads as a Sprite of the whole image with the defaults below. Where the
// image was packed into an atlas, the loaded sprite's texture is the atlas
// page and its rect, border and pixelsPerUnit are in page pixels. A sprite file
// must not share its resource path with an image: name them apart
// ("HeroSheet.png" and "Hero_Idle.json").
class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture;
    Rect rect;                     // pixels from the image's top-left; width 0 = the whole image
    float pixelsPerUnit = 100.0f;  // image pixels per world unit
    Vec2 pivot{0.5f, 0.5f};        // 0..1 across the rect, from its bottom-left corner
    SpriteBorder border;           // pixels; only sliced interface images use it

    static std::shared_ptr<Sprite> WholeImage(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

    // The rect in pixels, with width 0 resolved to the whole image.
    Rect PixelRect() const;
    // Size in world units.
    Vec2 Size() const;
    // Where the rect's bottom-left corner sits relative to the pivot, world units.
    Vec2 BottomLeftFromPivot() const { return Vec2::Scale(pivot, Size()) * -1.0f; }

    void OnAfterLoad() override;

private:
    // A texture that is a region of an atlas page (see SpriteAtlas) gives way
    // to the page itself, with the rect moved onto it: every sprite of a
    // folder then draws from one shared texture.
    void MoveOntoAtlasPage();
};

}  // namespace engine
