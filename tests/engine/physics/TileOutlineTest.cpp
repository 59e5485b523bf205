/*
 * Builds tile grids from text rows and checks how solid cells are merged into outline loops, then
 * checks how a collider made from such rows answers physics queries. The first tests call the
 * outline builder directly and compare corner counts, signed areas and coordinates. The later ones
 * share a fixture whose wall is ten cells wide and one high, so that each whole x between its ends
 * is a seam. Rays, points and circles then show that seams leave no trace, that solid cells count
 * as filled, and that the shape follows its transform.
 */
#include <array>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/TileOutline.h"
#include "engine/physics/TilemapCollider2D.h"

namespace engine::test {
namespace {

// Rows top first, '#' solid; cell size 1, origin at 0.
TileGrid Grid(const std::vector<std::string>& rows) {
    TileGrid g;
    int width = 0;
    // The longest row sets the width, so rows may differ in length; a shorter row sets no cells
    // past its own end.
    for (const auto& r : rows) width = std::max(width, static_cast<int>(r.size()));
    g.Resize(width, static_cast<int>(rows.size()));
    // Text runs top down while grid y runs upward, so the row index is flipped. In {"#..", "###"}
    // the single '#' of row 0 lands at x 0, y 1, above the full row at y 0.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t x = 0; x < rows[r].size(); ++x)
            g.Set(static_cast<int>(x), static_cast<int>(rows.size() - 1 - r), rows[r][x] == '#');
    }
    return g;
}

// Shoelace formula: half the sum of the cross products of neighbouring corners, with the modulo
// closing the loop. The unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0, halved to 1;
// walked the other way round it gives -1.
float Area(const std::vector<Vec2>& loop) {
    float a = 0;
    for (size_t i = 0; i < loop.size(); ++i) a += Vec2::Cross(loop[i], loop[(i + 1) % loop.size()]);
    return 0.5f * a;
}

TEST(TileOutline, MergesCellsIntoLoopsWithCornersOnlyWhereTheOutlineTurns) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<int> cornersPerLoop;
        std::vector<float> areas;  // solid on the left: outer loops positive, holes negative
    };
    const Case cases[] = {
        {"one cell", {"#"}, {4}, {1}},
        {"flat wall of ten", {"##########"}, {4}, {10}},
        {"L", {"#..", "###"}, {6}, {4}},
        {"ring with a hole", {"###", "#.#", "###"}, {4, 4}, {9, -1}},
        {"cells touching at a corner stay apart", {".#", "#."}, {4, 4}, {1, 1}},
        {"nothing solid", {"...", "..."}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loops = BuildTileOutlines(Grid(c.rows));
        ASSERT_EQ(loops.size(), c.cornersPerLoop.size());
        // The order of the loops is left open, so both lists are sorted before comparing. Counts
        // and areas are sorted apart from each other, so a count is not tied to its area; the ring
        // compares as {4, 4} and {-1, 9}.
        std::vector<int> corners;
        std::vector<float> areas;
        for (const auto& l : loops) {
            corners.push_back(static_cast<int>(l.size()));
            areas.push_back(Area(l));
        }
        std::sort(corners.begin(), corners.end());
        std::sort(areas.begin(), areas.end());
        std::vector<int> wantCorners = c.cornersPerLoop;
        std::vector<float> wantAreas = c.areas;
        std::sort(wantCorners.begin(), wantCorners.end());
        std::sort(wantAreas.begin(), wantAreas.end());
        EXPECT_EQ(corners, wantCorners);
        // Exact float comparison works here because the corners lie on small whole numbers, whose
        // products and halves have no rounding.
        EXPECT_EQ(areas, wantAreas);
    }
}

TEST(TileOutline, UsesCellSizeAndOrigin) {
    TileGrid g = Grid({"##"});
    // Two cells of width 0.5 starting at x -1 end at 0, and one of height 0.25 starting at y 2
    // ends at 2.25. A corner left on the seam at x -0.5 would fail the loop below.
    g.cellSize = {0.5f, 0.25f};
    g.origin = {-1, 2};
    auto loops = BuildTileOutlines(g);
    ASSERT_EQ(loops.size(), 1u);
    for (Vec2 p : loops[0]) {
        EXPECT_TRUE(p.x == -1.0f || p.x == 0.0f);
        EXPECT_TRUE(p.y == 2.0f || p.y == 2.25f);
    }
}

// A wall of ten tiles from x = 0 to 10, y = 0 to 1.
class TileWallTest : public PhysicsTest {
protected:
    // The rows have to be set before Rebuild, which makes the outline from them. Tests can then
    // query the wall without stepping a frame.
    void SetUp() override {
        PhysicsTest::SetUp();
        wall = GameObject::Create("Walls");
        wall->SetLayer(Layer("Wall"));
        tiles = wall->AddComponent<TilemapCollider2D>();
        tiles->rows = {"##########"};
        tiles->Rebuild();
    }
    GameObject* wall = nullptr;
    TilemapCollider2D* tiles = nullptr;
};

TEST_F(TileWallTest, RaysAlongTheWallNeverMeetAnInnerSeam) {
    ASSERT_EQ(tiles->outlines().size(), 1u);
    // Steep and grazing rays onto the top face, right at every seam and between.
    for (float x = 0.25f; x < 10.0f; x += 0.25f) {
        for (Vec2 dir : {Vec2{0, -1}, Vec2{0.999f, -0.045f}, Vec2{-0.999f, -0.045f}}) {
            SCOPED_TRACE("x " + std::to_string(x) + " dir " + std::to_string(dir.x));
            // Backing off half a unit along the ray puts the expected hit at (x, 1). The shallow
            // directions start only about 0.02 above the face, where a leftover seam edge would
            // show up as a sideways normal.
            const Vec2 origin = Vec2{x, 1.0f} - dir.Normalized() * 0.5f;
            RaycastHit2D hit = Physics2D::Raycast(origin, dir, 2.0f);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
            EXPECT_NEAR(hit.normal.x, 0.0f, 1e-5f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        }
    }
    // Inside the wall's thickness, along its length: only its far face.
    std::array<RaycastHit2D, 8> hits{};
    // The range of 20 reaches past both ends of the wall, yet one hit is expected: the end the ray
    // enters through, at x 0, with no further hits from the nine seams behind it.
    ASSERT_EQ(Physics2D::Raycast({-1, 0.5f}, {1, 0}, ContactFilter2D{}, hits, 20.0f), 1);
    EXPECT_NEAR(hits[0].point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
}

TEST_F(TileWallTest, OuterCornersGiveTheNormalOfTheFaceStruck) {
    struct Case {
        Vec2 target;
        Vec2 normal;
    };
    // Rays coming in at 45 degrees from the upper left onto the left end.
    const Case cases[] = {
        {{0.02f, 1.0f}, {0, 1}},   // just right of the corner: the top
        {{0.0f, 0.98f}, {-1, 0}},  // just below it: the side
        {{9.98f, 1.0f}, {0, 1}},   // far end, top
    };
    for (const Case& c : cases) {
        // The ray starts one unit before its target. For the target (0.02, 1) it is at y 1.02 when
        // it crosses x 0, so it clears the corner and lands on the top; for (0, 0.98) it meets the
        // side first.
        const Vec2 dir = Vec2{1, -1}.Normalized();
        RaycastHit2D hit = Physics2D::Raycast(c.target - dir, dir, 2.0f);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.x, c.target.x, 1e-4f);
        EXPECT_NEAR(hit.point.y, c.target.y, 1e-4f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5f);
    }
}

TEST_F(TileWallTest, SolidCellsHaveAnInside) {
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.5f}), tiles);
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 1.5f}), nullptr);
    // The nearest edge is 0.5 away and the radius is 0.1, so testing against the outline's edges
    // alone would find nothing.
    EXPECT_EQ(Physics2D::OverlapCircle({5.5f, 0.5f}, 0.1f), tiles);  // deep inside, no edge near
    // A ray that starts inside solid cells reports a hit at once, at distance 0, rather than the
    // face it would leave through.
    RaycastHit2D hit = Physics2D::Raycast({5.5f, 0.5f}, {0, 1}, 3.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(TileWallTest, FollowsTheTransformAndItsMirroring) {
    wall->transform()->SetPosition({0, 5});
    wall->transform()->SetLocalScale({-1, 1});  // now spans x = -10 to 0
    // The frame lets the collider take up the new transform before the queries. Negating x also
    // reverses the direction in which the outline runs, and the cells must still count as inside.
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({-9.5f, 5.5f}), tiles);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 5.5f}), nullptr);
    RaycastHit2D hit = Physics2D::Raycast({-12, 5.5f}, {1, 0}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -10.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
