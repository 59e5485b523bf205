/*
 * Draws a ring of quads around a round hole in one call. The hole follows the rectangle's corners
 * on the canvas while the outer edge stays beyond the screen, so shrinking the rectangle closes
 * the colour in. Both buffers are refilled on each draw.
 */
#include "flow/UI_TransitionIris.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Kestrune {

void UI_TransitionIris::DrawGraphic(engine::UIDrawContext& context) {
    engine::Vec2 c[4];
    rectTransform()->GetCanvasCorners(c);
    const engine::Vec2 centre = (c[0] + c[2]) * 0.5f;
    // Only the edge from corner 0 to corner 1 sets the radius, so the rectangle is expected to be
    // square.
    const float radius = 0.5f * std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    const engine::Vec2 size = context.canvas.size();
    // Far enough out to pass every corner of the canvas from anywhere on it.
    const float outer = radius + 2.0f * (size.x + size.y);
    engine::Color tint = color;
    tint.a *= context.alpha;

    _vertices.resize(2 * SEGMENTS);
    _indices.resize(6 * SEGMENTS);
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / SEGMENTS;
        const engine::Vec2 d{std::cos(a), std::sin(a)};
        _vertices[2 * i] = {centre + d * radius, tint, {}};
        _vertices[2 * i + 1] = {centre + d * outer, tint, {}};
        // Wraps at the last segment: for i = 63, n is 0, which closes the ring.
        const int n = (i + 1) % SEGMENTS;
        int* t = &_indices[6 * i];
        t[0] = 2 * i, t[1] = 2 * i + 1, t[2] = 2 * n + 1;
        t[3] = 2 * i, t[4] = 2 * n + 1, t[5] = 2 * n;
    }
    context.device.DrawTriangles(nullptr, _vertices, _indices);
}

KESTRUNE_REGISTER_TYPE(UI_TransitionIris, engine::Graphic) {}

}  // namespace Kestrune
