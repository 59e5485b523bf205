/*
 * Checks that triangles are cut to a rectangle and split until none exceeds an area limit. The
 * results are measured instead of compared piece by piece, so the way the shapes are divided is
 * left open. Total area shows that nothing was lost or doubled, and each vertex is tested for
 * position and texture coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/TriangleClip.h"

namespace engine {
namespace {

// Sums half the absolute cross product of each triangle, so winding does not matter and
// overlapping pieces count twice.
float Area(const std::vector<RenderVertex>& v, const std::vector<int>& idx) {
    float sum = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec2 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

// u runs with x and v with y over a square of 0..size, so every piece's
// texture coordinates can be checked against its position.
std::vector<RenderVertex> Square(Vec2 origin, float size) {
    auto corner = [&](float x, float y) {
        return RenderVertex{origin + Vec2{x, y} * size, Color::White(), {x, y}};
    };
    // The corners go round the square, so the indices 0, 1, 2 and 0, 2, 3 cover it with two
    // triangles.
    return {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
}

TEST(ClipAndSplitTriangles, KeepsOnlyWhatLiesInsideInPiecesNoLargerThanTheLimit) {
    const Rect bounds{0, 0, 100, 200};
    const std::vector<int> quad{0, 1, 2, 0, 2, 3};
    struct Case {
        const char* what;
        Vec2 origin;
        float size;
        float maxArea;
        float expectedArea;
    };
    // Straddling leaves 50..100 by 150..200, which is 2500. The split case has two triangles of
    // 5000 under a limit of 500, so at least 20 pieces.
    for (const Case& c : {
             Case{"inside and small: untouched", {10, 10}, 20, 1000, 400},
             Case{"inside but large: split", {0, 0}, 100, 500, 10000},
             Case{"far outside on every side: clipped to the bounds", {-1e6f, -1e6f}, 3e6f, 1e9f, 20000},
             Case{"a billion out: the cut still lands on the bounds", {-1e9f, -1e9f}, 3e9f, 1e9f, 20000},
             Case{"straddling one corner", {50, 150}, 100, 1e9f, 2500},
             Case{"wholly outside: nothing", {300, 300}, 10, 1e9f, 0},
         }) {
        const std::vector<RenderVertex> square = Square(c.origin, c.size);
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
        ClipAndSplitTriangles(square, quad, bounds, c.maxArea, vertices, indices);
        // The tolerance grows with the area; the fixed part keeps it above zero when nothing is
        // expected.
        EXPECT_NEAR(Area(vertices, indices), c.expectedArea, c.expectedArea * 1e-4f + 1e-3f) << c.what;
        for (size_t t = 0; t < indices.size(); t += 3) {
            EXPECT_LE(Area(vertices, {indices[t], indices[t + 1], indices[t + 2]}), c.maxArea) << c.what;
        }
        for (int i : indices) {
            const RenderVertex& v = vertices[i];
            EXPECT_TRUE(bounds.Contains(v.position)) << c.what;
            // Interpolated, not stretched: the texture stays where it was on screen.
            const Vec2 uv = (v.position - c.origin) * (1.0f / c.size);
            // Undoes what Square did: position minus origin, divided by size, is the coordinate
            // the vertex must carry.
            EXPECT_NEAR(v.uv.x, uv.x, 1e-3f) << c.what;
            EXPECT_NEAR(v.uv.y, uv.y, 1e-3f) << c.what;
        }
    }
}

// Index 7 is past the four vertices, so its triangle goes and the valid one keeps its numbering.
TEST(ClipAndSplitTriangles, DropsTrianglesWithIndicesOutsideTheVertices) {
    const std::vector<RenderVertex> square = Square({0, 0}, 10);
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    ClipAndSplitTriangles(square, std::vector<int>{0, 1, 7, 0, 2, 3}, Rect{0, 0, 100, 100}, 1e6f, vertices,
                          indices);
    EXPECT_EQ(indices, (std::vector<int>{0, 2, 3}));
}

}  // namespace
}  // namespace engine
