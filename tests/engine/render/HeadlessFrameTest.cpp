#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/RenderWorld.h"
#include "support/TempFolder.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

SpriteRenderer* AddSprite(render_test::RenderWorld&, Vec2 at, Color color, int order = 0) {
    auto* go = GameObject::Create("Sprite");
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = engine::Sprite::WholeImage(engine::Texture::Solid(100, 100, Color::White()));  // 1 x 1 unit
    r->color = color;
    r->sortingOrder = order;
    return r;
}

TEST(HeadlessFrame, SpritesShowTheirColourWhereTheyStand) {
    render_test::RenderWorld w;
    AddSprite(w, {0, 0}, Color::Red());
    AddSprite(w, {2, 3}, Color::Green());
    w.app.StepFrame();
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0, 0}), Color::Red()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0.4f, -0.4f}), Color::Red()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({2, 3}), Color::Green()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0.7f, 0}), Color::Black()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({-3, -6}), Color::Black()));
}

TEST(HeadlessFrame, OrderTintAlphaAndFlipReachThePixels) {
    render_test::RenderWorld w;
    SpriteRenderer* top = AddSprite(w, {0, 0}, Color::Blue(), 5);
    AddSprite(w, {0, 0}, Color::Red(), 1);
    auto* half = GameObject::Create("Half")->AddComponent<SpriteRenderer>();
    half->transform()->SetPosition({-2, -2});
    half->sprite = w.app.resources().Load<engine::Sprite>("Render/Quad");  // red left, blue right
    w.app.StepFrame();
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0, 0}), Color::Blue()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({-2.25f, -2}), Color::Red()));

    top->color = Color::Blue().WithAlpha(0.5f);
    half->flipX = true;
    w.app.StepFrame();
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0, 0}), {0.5f, 0, 0.5f}, 0.06f));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({-2.25f, -2}), Color::Blue()));
}

TEST(HeadlessFrame, LinesAndTurnedSpritesCoverTheirWorldShape) {
    render_test::RenderWorld w;
    auto* line = GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->positions = {{-4, 5}, {4, 5}};
    line->width = 0.5f;
    line->color = Color::Green();
    SpriteRenderer* bar = AddSprite(w, {0, -3}, Color::Red());
    bar->drawMode = engine::SpriteDrawMode::Tiled;
    bar->size = {4, 0.5f};
    bar->transform()->SetRotation(90);  // now 0.5 wide and 4 tall
    w.app.StepFrame();
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({3, 5.1f}), Color::Green()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({3, 5.5f}), Color::Black()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0, -1.2f}), Color::Red()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({1.2f, -3}), Color::Black()));
}

TEST(HeadlessFrame, ScreenshotSavesTheLastFrameAsAPng) {
    render_test::RenderWorld w;
    testing_support::TempFolder folder;
    std::string error;
    EXPECT_FALSE(w.app.SaveScreenshot(folder.File("early.png"), &error));  // nothing drawn yet
    AddSprite(w, {0, 0}, Color::Red());
    w.app.StepFrame();
    ASSERT_TRUE(w.app.SaveScreenshot(folder.File("shot.png"), &error)) << error;
    auto shot = engine::Texture::LoadFile(folder.File("shot.png"), error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->height(), 960);
    EXPECT_TRUE(render_test::Near(shot->GetPixel(270, 480), Color::Red()));
    EXPECT_TRUE(render_test::Near(shot->GetPixel(10, 10), Color::Black()));
    EXPECT_FALSE(w.app.SaveScreenshot("/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST(HeadlessFrame, RenderersHearWhenTheyEnterAndLeaveTheView) {
    render_test::RenderWorld w;
    SpriteRenderer* r = AddSprite(w, {20, 0}, Color::Red());
    std::vector<std::string> heard;
    r->onBecameVisible.Connect([&](engine::Renderer*) { heard.push_back("visible"); });
    r->onBecameInvisible.Connect([&](engine::Renderer*) { heard.push_back("invisible"); });
    w.app.StepFrame();
    EXPECT_TRUE(heard.empty());
    r->transform()->SetPosition({4.8f, 0});  // its left edge is inside the 4.5 half-width
    w.app.StepFrame();
    w.app.StepFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"visible"}));
    EXPECT_TRUE(r->isVisible());
    r->SetEnabled(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"visible", "invisible"}));
}

TEST(HeadlessFrame, TheDemoSceneLoadsAndDraws) {
    engine::ApplicationConfig config;  // the project's own resources
    engine::Application app(config);
    ASSERT_TRUE(app.LoadScene("Scenes/RenderDemo"));
    app.RunFrames(10);
    auto* image =
        dynamic_cast<engine::HeadlessRenderDevice*>(app.GetSystem<engine::RenderSystem>()->device());
    ASSERT_TRUE(image);
    EXPECT_GT(engine::Renderer::All().size(), 8u);
    // The stone floor fills the bottom row.
    Color floor = image->PixelAt({540, 1900});
    EXPECT_FALSE(render_test::Near(floor, Color::Black()));
}

}  // namespace
