/*
 * Draws a polyline through a list of points and reports the world rectangle it covers. Bounds and
 * drawing both pass each point through ToWorld, so they agree on where the line lies whichever
 * space the points are in. Both also refuse fewer than two points or a width that is not positive.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderDevice.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(LineRenderer, Renderer) {
    type.Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    // Copied out before the resize, as the last point may be cut off or moved by it.
    Vec2 fill = positions.empty() ? Vec2{} : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec2 position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vec2 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec2{};
}

Vec2 LineRenderer::ToWorld(Vec2 p) const {
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

bool LineRenderer::GetWorldBounds(Rect& out) const {
    if (positions.size() < 2 || width <= 0) return false;
    Vec2 lo = ToWorld(positions.front()), hi = lo;
    for (Vec2 p : positions) {
        Vec2 w = ToWorld(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    // Half the width on each side: points (0,0) and (4,0) with width 1 give a rectangle at
    // (-0.5,-0.5), 5 wide and 1 high.
    const float pad = width * 0.5f;
    out = {lo.x - pad, lo.y - pad, hi.x - lo.x + width, hi.y - lo.y + width};
    return true;
}

void LineRenderer::Draw(RenderContext& context) {
    if (positions.size() < 2 || width <= 0 || color.a <= 0) return;
    std::vector<Vec2>& screen = _screenPoints;
    screen.clear();
    for (Vec2 p : positions) screen.push_back(context.worldToScreen.TransformPoint(ToWorld(p)));
    // The width is in world units, so it is scaled to pixels here just as the points were.
    context.device.DrawPolyline(screen, width * context.pixelsPerUnit, color, loop);
}

}  // namespace engine
