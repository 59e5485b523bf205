#include <gtest/gtest.h>

#include <array>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "support/TestApp.h"

namespace {

using engine::Vec2;

// A tilemap's wall collider is built from its tiles and follows tile changes.
TEST(TilemapWall, RaysMeetTheMergedOutlineOfTheTiles) {
    engine::Application app(testing_support::FixtureConfig());
    auto ledge = app.resources().Load<engine::Template>("Walls/Ledge");
    ASSERT_TRUE(ledge);
    engine::GameObject* wall = engine::Instantiate(*ledge);
    ASSERT_TRUE(wall);
    app.StepFrame();

    engine::ContactFilter2D filter;
    std::array<engine::RaycastHit2D, 8> hits;
    // Down onto the top face at every seam and between them: one hit, straight up.
    for (float x = 0.25f; x < 10.0f; x += 0.25f) {
        int n = engine::Physics2D::Raycast({x, 5}, {0, -1}, filter, hits);
        ASSERT_GE(n, 1) << x;
        EXPECT_NEAR(hits[0].point.y, 2.0f, 1e-3) << x;
        EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3) << x;
    }
    // Grazing along the top face never catches an inner edge.
    EXPECT_EQ(engine::Physics2D::Raycast({-1, 2.02f}, {1, 0}, filter, hits), 0);
    // Into the side: the outer corner face, pointing left.
    ASSERT_EQ(engine::Physics2D::Raycast({-2, 1.5f}, {1, 0}, filter, hits), 1);
    EXPECT_NEAR(hits[0].point.x, 0.0f, 1e-3);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3);

    // Emptying a column cuts the wall in two at the next step.
    auto* map = wall->GetComponent<engine::Tilemap>();
    map->SetTile({4, 0}, nullptr);
    map->SetTile({4, 1}, nullptr);
    app.StepFrame();
    EXPECT_EQ(engine::Physics2D::Raycast({4.5f, 5}, {0, -1}, filter, hits), 0);
    ASSERT_EQ(engine::Physics2D::Raycast({4.5f, 1}, {1, 0}, filter, hits), 1);
    EXPECT_NEAR(hits[0].point.x, 5.0f, 1e-3);
}

}  // namespace
