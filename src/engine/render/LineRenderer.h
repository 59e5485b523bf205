#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A line through `positions`, `width` world units wide.
class LineRenderer : public Renderer {
public:
    std::vector<Vec2> positions;
    float width = 0.1f;  // world units
    Color color = Color::White();
    bool useWorldSpace = true;  // false: positions are in the object's space
    bool loop = false;          // joins the last point to the first

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or the origin); shrinks from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec2 position);  // ignored outside 0..count-1
    Vec2 GetPosition(int index) const;

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    Vec2 ToWorld(Vec2 p) const;

    std::vector<Vec2> _screenPoints;  // kept between frames: drawing allocates nothing once grown
};

}  // namespace engine
