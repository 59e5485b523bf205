#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A picture filling its rectangle: a sprite, or a flat colour without one.
//
//   {"type": "Image", "sprite": "@UI/Panel", "imageType": "Sliced", "color": [1, 1, 1, 0.8]}
//
// Simple stretches the sprite over the rectangle (keeping the sprite's aspect
// inside it with preserveAspect). Sliced keeps the sprite's border at its
// size in canvas units and stretches only the middle, so a panel's rounded
// corners look the same on any size. Filled shows a part of the sprite: a
// bar filling from one side, or a clock hand sweeping round for Radial360.
//
// Sizes: one sprite pixel is 100 / sprite.pixelsPerUnit canvas units, so a
// sprite at the default 100 pixels per unit shows pixel for unit.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum FillOrigin { ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1, ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1 };
    enum RadialOrigin { RADIAL_BOTTOM = 0, RADIAL_RIGHT = 1, RADIAL_TOP = 2, RADIAL_LEFT = 3 };

    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

    Image() = default;

    std::shared_ptr<Sprite> sprite;  // none: a flat colour
    Type type = Type::Simple;        // "imageType" in templates: "type" names the component there
    bool preserveAspect = false;     // Simple and Filled: fit the sprite's aspect inside the rectangle
    // Sliced: divides the border's size, so 2 draws the corners at half size.
    float pixelsPerUnitMultiplier = 1;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;

    void DrawGraphic(UIDrawContext& context) override;

    // The sprite's size in canvas units.
    float PreferredSize(int axis) const override;
    float MinSize(int) const override { return 0; }

    // The last drawn geometry in canvas units (for tests and tools).
    const std::vector<RenderVertex>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }

private:
    // Builds the geometry in the element's own space (pivot at the origin).
    void BuildSimple(Rect area, Rect uv);
    void BuildSliced(Rect area, Rect uv);
    void BuildFilled(Rect area, Rect uv);
    Rect DrawArea() const;
    void AddQuad(Rect area, Rect uv);

    std::vector<RenderVertex> _vertices;  // reused every frame: nothing is allocated once warm
    std::vector<int> _indices;
};

}  // namespace engine
