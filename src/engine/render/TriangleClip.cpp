/*
 * Reduces indexed triangles to pieces that lie within a rectangle and are halved towards an area
 * limit. ClipAndSplitTriangles passes small inside triangles through by index; others are copied
 * into a Polygon, cut by ClipBy against each side in turn if they stick out, and fanned into the
 * Emitter. The Emitter appends new vertices and indices to the caller's vectors, behind the copied
 * input vertices, so the original indices stay valid.
 */
#include "engine/render/TriangleClip.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// In double: a corner a billion pixels out still lands on the bounds to well within a pixel.
float Mix(float a, float b, double t) {
    return static_cast<float>(a + (double(b) - a) * t);
}

RenderVertex Lerp(const RenderVertex& a, const RenderVertex& b, double t) {
    RenderVertex out;
    out.position = {Mix(a.position.x, b.position.x, t), Mix(a.position.y, b.position.y, t)};
    out.uv = {Mix(a.uv.x, b.uv.x, t), Mix(a.uv.y, b.uv.y, t)};
    out.color = {Mix(a.color.r, b.color.r, t), Mix(a.color.g, b.color.g, t), Mix(a.color.b, b.color.b, t),
                 Mix(a.color.a, b.color.a, t)};
    return out;
}

// Half the cross product of two edges; the absolute value makes both windings count alike. Corners
// (0, 0), (4, 0), (0, 3) give 6.
float Area(Vec2 a, Vec2 b, Vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

bool Inside(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// A triangle clipped by four half-planes has at most seven corners.
struct Polygon {
    // Cutting a convex polygon by a line adds two crossings but drops at least one corner, so each
    // clip grows it by one at most: 3 corners become 7 after four clips, which fits.
    std::array<RenderVertex, 8> v;
    int count = 0;
};

// Keeps the part of `in` where `side(p)` >= 0; `side` is linear in p.
template <class Side>
Polygon ClipBy(const Polygon& in, Side side) {
    // Walks the edges in order, so the winding is kept. An empty input skips the loop, and with it
    // the modulo by a zero count.
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const RenderVertex& a = in.v[i];
        const RenderVertex& b = in.v[(i + 1) % in.count];
        const double da = side(a.position), db = side(b.position);
        if (da >= 0) out.v[out.count++] = a;
        // The signs differ here, so da - db cannot be zero. With da = 2 and db = -6 the crossing
        // lies at t = 2 / 8 = 0.25 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out.v[out.count++] = Lerp(a, b, da / (da - db));
    }
    return out;
}

class Emitter {
public:
    Emitter(float maxArea, std::vector<RenderVertex>& vertices, std::vector<int>& indices)
        : _maxArea(maxArea), _vertices(vertices), _indices(indices) {}

    // Halves the longest edge until each piece is small enough.
    void Split(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, int depth = 0) {
        // 2^16 pieces at most from one triangle, whatever the limit says.
        if (depth < 16 && Area(a.position, b.position, c.position) > _maxArea) {
            // Squared lengths are enough to compare edges. Cutting at the midpoint halves the
            // area, so an area of 100 with a limit of 30 goes to 50 and then 25, giving four
            // pieces. In each branch the midpoint takes the place of one corner, which keeps the
            // winding.
            const float ab = (b.position - a.position).SqrLength();
            const float bc = (c.position - b.position).SqrLength();
            const float ca = (a.position - c.position).SqrLength();
            if (ab >= bc && ab >= ca) {
                const RenderVertex m = Lerp(a, b, 0.5f);
                Split(a, m, c, depth + 1);
                Split(m, b, c, depth + 1);
            } else if (bc >= ca) {
                const RenderVertex m = Lerp(b, c, 0.5f);
                Split(a, b, m, depth + 1);
                Split(a, m, c, depth + 1);
            } else {
                const RenderVertex m = Lerp(c, a, 0.5f);
                Split(a, b, m, depth + 1);
                Split(m, b, c, depth + 1);
            }
            return;
        }
        // Taken before the pushes, so it is the index of the first new corner. Pieces do not share
        // vertices: each one appends three of its own.
        const int first = static_cast<int>(_vertices.size());
        _vertices.push_back(a);
        _vertices.push_back(b);
        _vertices.push_back(c);
        _indices.insert(_indices.end(), {first, first + 1, first + 2});
    }

private:
    float _maxArea;
    std::vector<RenderVertex>& _vertices;
    std::vector<int>& _indices;
};

}  // namespace

void ClipAndSplitTriangles(std::span<const RenderVertex> vertices, std::span<const int> indices, Rect bounds,
                           float maxArea, std::vector<RenderVertex>& outVertices,
                           std::vector<int>& outIndices) {
    // The input spans must not view the output vectors, which are overwritten here while the
    // inputs are still to be read.
    outVertices.assign(vertices.begin(), vertices.end());
    outIndices.clear();
    Emitter emit(maxArea, outVertices, outIndices);
    const int size = static_cast<int>(vertices.size());
    const float left = bounds.x, top = bounds.y;
    const float right = bounds.x + bounds.width, bottom = bounds.y + bounds.height;

    // One or two indices left over at the end are ignored: with seven indices only the triangles
    // at 0 and 3 are read.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // Must come before the vertices are looked up; a bad index drops only its own triangle.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= size || i1 >= size || i2 >= size) continue;
        const RenderVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        const bool inside =
            Inside(bounds, a.position) && Inside(bounds, b.position) && Inside(bounds, c.position);
        if (inside && Area(a.position, b.position, c.position) <= maxArea) {
            outIndices.insert(outIndices.end(), {i0, i1, i2});
            continue;
        }
        Polygon piece;
        piece.v[0] = a;
        piece.v[1] = b;
        piece.v[2] = c;
        piece.count = 3;
        // A triangle that is inside but too large needs no clipping and goes straight to the
        // split.
        if (!inside) {
            piece = ClipBy(piece, [&](Vec2 p) { return double(p.x) - left; });
            piece = ClipBy(piece, [&](Vec2 p) { return double(right) - p.x; });
            piece = ClipBy(piece, [&](Vec2 p) { return double(p.y) - top; });
            piece = ClipBy(piece, [&](Vec2 p) { return double(bottom) - p.y; });
        }
        // A fan over the convex piece; nothing is left of a triangle wholly outside.
        for (int i = 1; i + 1 < piece.count; ++i) emit.Split(piece.v[0], piece.v[i], piece.v[i + 1]);
    }
}

}  // namespace engine
