/*
 * Turns quads, lines, circles and polygons into indexed triangles for DrawTriangles, which the
 * concrete device supplies, and converts points between layout and output pixels. Rectangles go
 * through DrawQuad, which a device may override. Polylines and polygons are built in shared member
 * buffers that hold one shape at a time, so each call clears them first, and DrawTriangles must be
 * done with its spans before another such shape is begun.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

void RenderDevice::DrawQuad(const RenderQuad& quad) {
    const Rect& uv = quad.uv;
    const RenderVertex v[4] = {
        {quad.corners[0], quad.color, {uv.x, uv.y}},
        {quad.corners[1], quad.color, {uv.x + uv.width, uv.y}},
        {quad.corners[2], quad.color, {uv.x + uv.width, uv.y + uv.height}},
        {quad.corners[3], quad.color, {uv.x, uv.y + uv.height}},
    };
    // The two triangles share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(quad.texture, v, indices);
}

bool RenderDevice::IndicesInRange(std::span<const RenderVertex> vertices, std::span<const int> indices) {
    // Rounded down to whole triangles: of 7 indices the first 6 are checked and the stray one is
    // ignored.
    for (int i : indices.first(indices.size() / 3 * 3)) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            Log::Error("DrawTriangles: index " + std::to_string(i) + " outside the " +
                       std::to_string(vertices.size()) + " vertices; nothing drawn");
            return false;
        }
    }
    return true;
}

Vec2 RenderDevice::LayoutToOutput(Vec2 p) const {
    const Vec2 layout = LayoutSize(), output = OutputSize();
    if (layout.x <= 0 || layout.y <= 0) return p;
    // The letterbox: the layout scaled to fit, centred on the output.
    const float scale = std::min(output.x / layout.x, output.y / layout.y);
    // The smaller scale fits both sides, and the space left over is split evenly. A 1080x1920
    // layout on a 1920x1080 output gets scale 0.5625 and offset (656.25, 0), so its centre (540,
    // 960) lands on (960, 540).
    const Vec2 offset{(output.x - layout.x * scale) * 0.5f, (output.y - layout.y * scale) * 0.5f};
    return {offset.x + p.x * scale, offset.y + p.y * scale};
}

Vec2 RenderDevice::OutputToLayout(Vec2 p) const {
    const Vec2 layout = LayoutSize(), output = OutputSize();
    if (layout.x <= 0 || layout.y <= 0) return p;
    const float scale = std::min(output.x / layout.x, output.y / layout.y);
    // An output with a zero side gives scale 0, which must not reach the division below; written
    // with a negation, the test turns away NaN too.
    if (!(scale > 0)) return p;
    const Vec2 offset{(output.x - layout.x * scale) * 0.5f, (output.y - layout.y * scale) * 0.5f};
    return {(p.x - offset.x) / scale, (p.y - offset.y) / scale};
}

void RenderDevice::DrawTexture(const Texture* texture, Rect uv, Vec2 center, Vec2 size, float degrees,
                               bool flipX, bool flipY, Color color) {
    Vec2 half = size * 0.5f;
    Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    RenderQuad quad;
    quad.texture = texture;
    quad.color = color;
    quad.uv = uv;
    // Mirroring moves the corners while the texture coordinates stay with their index, which is
    // what flips the image. It comes before the rotation so that the flip follows the image's own
    // axes and not the screen's.
    for (int i = 0; i < 4; ++i) {
        Vec2 p = local[i];
        if (flipX) p.x = -p.x;
        if (flipY) p.y = -p.y;
        // Screen y points down, so a positive angle turns clockwise as seen.
        quad.corners[i] = center + math::Rotate(p, degrees);
    }
    DrawQuad(quad);
}

void RenderDevice::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
    Vec2 points[2] = {from, to};
    DrawPolyline(points, width, color, false);
}

void RenderDevice::DrawPolyline(std::span<const Vec2> points, float width, Color color, bool closed) {
    const size_t n = points.size();
    if (n < 2 || width <= 0) return;
    std::vector<RenderVertex>& vertices = _shapeVertices;
    std::vector<int>& indices = _shapeIndices;
    vertices.clear();
    indices.clear();
    const float half = width * 0.5f;
    // One quad per segment, plus a triangle pair over each joint, so a bend
    // shows no gap and nothing is computed that could blow up on a sharp turn.
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vec2 a = points[i];
        // The modulo matters only for a closed outline, whose last segment runs from point n - 1
        // back to point 0.
        Vec2 b = points[(i + 1) % n];
        Vec2 d = (b - a).Normalized();
        // Coinciding points give no direction to widen the segment across, so it adds no quad; the
        // joints below do not depend on it.
        if (d == Vec2{}) continue;
        // The direction turned by a quarter and scaled to half the width: for d = (1, 0) and width
        // 4 it is (0, 2), so the quad reaches 2 pixels to either side.
        Vec2 side{-d.y * half, d.x * half};
        int base = static_cast<int>(vertices.size());
        for (Vec2 p : {a + side, b + side, b - side, a - side}) vertices.push_back({p, color, {}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    // An open line has joints only at its inner points, so its two ends stay flat: 4 points give
    // joints at 1 and 2. A closed one has a joint at every point.
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        Vec2 p = points[i];
        int base = static_cast<int>(vertices.size());
        const int steps = 8;
        vertices.push_back({p, color, {}});
        // Each joint is a disc as wide as the line: a centre and nine rim vertices, the ninth back
        // at the first one's place, so the eight triangles can use consecutive indices without
        // wrapping.
        for (int s = 0; s <= steps; ++s) {
            float angle = 2.0f * math::PI * s / steps;
            vertices.push_back({p + Vec2{std::cos(angle), std::sin(angle)} * half, color, {}});
        }
        for (int s = 0; s < steps; ++s) {
            indices.push_back(base);
            indices.push_back(base + 1 + s);
            indices.push_back(base + 2 + s);
        }
    }
    DrawTriangles(nullptr, vertices, indices);
}

void RenderDevice::FillRect(Rect rect, Color color) {
    RenderQuad quad;
    quad.color = color;
    quad.corners[0] = {rect.x, rect.y};
    quad.corners[1] = {rect.x + rect.width, rect.y};
    quad.corners[2] = {rect.x + rect.width, rect.y + rect.height};
    quad.corners[3] = {rect.x, rect.y + rect.height};
    DrawQuad(quad);
}

void RenderDevice::FillCircle(Vec2 center, float radius, Color color, int segments) {
    if (radius <= 0 || segments < 3) return;
    std::vector<Vec2>& points = _circlePoints;
    points.clear();
    // The first point is not repeated at the end, because the polygon's fan closes the circle by
    // itself. The default 24 segments place a point every 15 degrees.
    for (int s = 0; s < segments; ++s) {
        float angle = 2.0f * math::PI * s / segments;
        points.push_back(center + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
    FillPolygon(points, color);
}

void RenderDevice::FillPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    std::vector<RenderVertex>& vertices = _shapeVertices;
    std::vector<int>& indices = _shapeIndices;
    vertices.clear();
    indices.clear();
    for (Vec2 p : points) vertices.push_back({p, color, {}});
    // A fan around point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). It relies on the
    // polygon being convex, since otherwise triangles could spill over its outline.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    DrawTriangles(nullptr, vertices, indices);
}

}  // namespace engine
