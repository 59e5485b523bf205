/*
 * Draws scenes and single shapes without a window and reads pixels back to compare them with
 * expected colours. The scene tests build objects in a RenderWorld, step whole frames and read at
 * world positions, so a frame must be stepped after a change before its pixels mean anything. The
 * device tests skip the scene and call a render device directly between BeginFrame and EndFrame,
 * reading in layout coordinates. One of them replays the same draws through SDL to count how many
 * geometry calls they become.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <limits>

#include "engine/backend/sdl/SdlRenderDevice.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/RenderWorld.h"
#include "support/TempFolder.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

// The body never uses the world, but asking for one means a caller has to have built it first. A
// sprite placed at a point covers half a unit to each side of it, which is what the sample points
// in the tests are chosen against.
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
    // Near the lower right corner: 0.4 is inside the half-unit extent, while the 0.7 sampled
    // further down lies outside it and has to show the background.
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0.4f, -0.4f}), Color::Red()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({2, 3}), Color::Green()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0.7f, 0}), Color::Black()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({-3, -6}), Color::Black()));
}

TEST(HeadlessFrame, OrderTintAlphaAndFlipReachThePixels) {
    render_test::RenderWorld w;
    // The blue sprite is created first but has the higher sorting order. If creation order
    // decided, the red one would cover it and the first check would fail.
    SpriteRenderer* top = AddSprite(w, {0, 0}, Color::Blue(), 5);
    AddSprite(w, {0, 0}, Color::Red(), 1);
    auto* half = GameObject::Create("Half")->AddComponent<SpriteRenderer>();
    half->transform()->SetPosition({-2, -2});
    half->sprite = w.app.resources().Load<engine::Sprite>("Render/Quad");  // red left, blue right
    w.app.StepFrame();
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({0, 0}), Color::Blue()));
    // A quarter unit left of the sprite's centre at -2, so it falls in the left half of the
    // picture. The same point is read again after the flip and must then show the right half.
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({-2.25f, -2}), Color::Red()));

    // Half-transparent blue over opaque red gives 0.5 of each, hence the expected {0.5, 0, 0.5}.
    // The black background adds nothing because the red below is opaque.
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
    // The width is spread evenly about the path: at y = 5 the line covers 4.75 to 5.25, so 5.1 is
    // green and 5.5 is black.
    line->width = 0.5f;
    line->color = Color::Green();
    SpriteRenderer* bar = AddSprite(w, {0, -3}, Color::Red());
    bar->drawMode = engine::SpriteDrawMode::Tiled;
    bar->size = {4, 0.5f};
    // Turned about its centre at (0, -3), the bar spans y from -5 to -1 and x from -0.25 to 0.25.
    // The point (0, -1.2) is covered only if the turn happened, and (1.2, -3) would be covered
    // only if it had not.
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
    // The middle of the 540 x 960 picture is the world origin, where the sprite stands; the corner
    // pixel checked next is background.
    EXPECT_TRUE(render_test::Near(shot->GetPixel(270, 480), Color::Red()));
    EXPECT_TRUE(render_test::Near(shot->GetPixel(10, 10), Color::Black()));
    // A failed save has to return false and also name the path in the message, so that the reader
    // of the error knows which file was meant.
    EXPECT_FALSE(w.app.SaveScreenshot("/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST(HeadlessFrame, RenderersHearWhenTheyEnterAndLeaveTheView) {
    render_test::RenderWorld w;
    // Far outside the view, so the first frame must not report anything.
    SpriteRenderer* r = AddSprite(w, {20, 0}, Color::Red());
    std::vector<std::string> heard;
    r->onBecameVisible.Connect([&](engine::Renderer*) { heard.push_back("visible"); });
    r->onBecameInvisible.Connect([&](engine::Renderer*) { heard.push_back("invisible"); });
    w.app.StepFrame();
    EXPECT_TRUE(heard.empty());
    r->transform()->SetPosition({4.8f, 0});  // its left edge is inside the 4.5 half-width
    w.app.StepFrame();
    // The second frame with the sprite still in view must not report it again: the handlers hear
    // changes, not states.
    w.app.StepFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"visible"}));
    EXPECT_TRUE(r->isVisible());
    // No frame is stepped after this, so disabling a visible renderer has to report the change by
    // itself.
    r->SetEnabled(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"visible", "invisible"}));
}

TEST(HeadlessFrame, AHandlerMayDisableARendererTheSamePassWouldTell) {
    render_test::RenderWorld w;
    SpriteRenderer* first = AddSprite(w, {20, 0}, Color::Red());
    SpriteRenderer* second = AddSprite(w, {20, 2}, Color::Green());
    // Both sprites spend a frame out of view first, so that they enter it together in the later
    // frame and their notices belong to the same pass.
    w.app.StepFrame();
    int secondHeard = 0;
    // Disables the second sprite while the notices of that frame are still being handed out. The
    // second must then be passed over, not told that it became visible after it was switched off.
    first->onBecameVisible.Connect([&](engine::Renderer*) { second->SetEnabled(false); });
    second->onBecameVisible.Connect([&](engine::Renderer*) { ++secondHeard; });
    first->transform()->SetPosition({0, 0});
    second->transform()->SetPosition({0, 2});
    w.app.StepFrame();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(secondHeard, 0);
}

// Draws straight to a 100x100 image whose layout is the same size.
struct DeviceFrame {
    // With image and layout both 100 x 100, draw coordinates and read-back coordinates are plain
    // pixels.
    engine::HeadlessRenderDevice device{100, 100, {100, 100}};
    // The two textures look the same and differ only as objects, so a device that merges draws has
    // to tell them apart by identity, not by content.
    std::shared_ptr<engine::Texture> white = engine::Texture::Solid(4, 4, Color::White());
    std::shared_ptr<engine::Texture> other = engine::Texture::Solid(4, 4, Color::White());

    // Covers ten units to each side of the centre; the texture is white, so the square comes out
    // in the given colour.
    void Square(const std::shared_ptr<engine::Texture>& t, Vec2 center, Color color) {
        device.DrawTexture(t.get(), {0, 0, 1, 1}, center, {20, 20}, 0, false, false, color);
    }
};

// The window's device over SDL's software renderer, drawing into a surface, to count what reaches SDL.
class SurfaceSdlDevice : public engine::SdlRenderDevice {
public:
    // Takes ownership of the surface. Creating the renderer can fail, so a test has to check
    // renderer() before drawing.
    explicit SurfaceSdlDevice(SDL_Surface* surface)
        : SdlRenderDevice(SDL_CreateSoftwareRenderer(surface), {100, 100}), _surface(surface) {}
    // The order matters: what the device holds on the renderer goes first, then the renderer, then
    // the surface that the renderer draws into.
    ~SurfaceSdlDevice() override {
        ReleaseGpuResources();
        if (renderer()) SDL_DestroyRenderer(renderer());
        SDL_FreeSurface(_surface);
    }

private:
    SDL_Surface* _surface;
};

TEST(HeadlessFrame, DrawsOverOneTextureMergeOnlyWhileNeighboursInPaintersOrder) {
    DeviceFrame f;
    SurfaceSdlDevice window(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(window.renderer());
    for (engine::RenderDevice* d :
         {static_cast<engine::RenderDevice*>(&f.device), static_cast<engine::RenderDevice*>(&window)}) {
        d->BeginFrame(Color::Black());
        // GeometryCalls is a running count, so the test compares the difference over one frame.
        const uint64_t before = window.GeometryCalls();
        auto square = [&](const std::shared_ptr<engine::Texture>& t, Vec2 center, Color color) {
            d->DrawTexture(t.get(), {0, 0, 1, 1}, center, {20, 20}, 0, false, false, color);
        };
        square(f.white, {20, 20}, Color::Red());
        square(f.white, {60, 20}, Color::Red());    // merged with the one before
        square(f.other, {30, 30}, Color::Green());  // over the first
        square(f.white, {40, 40}, Color::Blue());   // over the green: not merged back into the red
        d->FillRect({0, 80, 10, 10}, Color::White());
        d->FillRect({20, 80, 10, 10}, Color::White());  // flat colours merge too
        d->EndFrame();
        if (d == &window) {
            // Four calls: the two reds together, the green, the blue, and the two flat rectangles
            // together.
            EXPECT_EQ(window.GeometryCalls() - before, 4u);
        }
    }
    // Along the diagonal the red covers 10 to 30, the green 20 to 40 and the blue 30 to 50, so 25
    // must show green over red and 35 blue over green.
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({15, 15}), Color::Red()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({25, 25}), Color::Green()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({35, 35}), Color::Blue()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({65, 20}), Color::Red()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({25, 85}), Color::White()));
}

TEST(HeadlessFrame, AClipHoldsOnlyForTheDrawsMadeUnderIt) {
    DeviceFrame f;
    f.device.BeginFrame(Color::Black());
    f.device.SetClipRect(engine::Rect{0, 0, 50, 100});
    f.Square(f.white, {50, 50}, Color::Red());  // only its left half shows
    f.device.SetClipRect(std::nullopt);
    // If this draw were merged with the red one because they share a texture, one of the two would
    // be drawn under the wrong clip. This square spans x from 40 to 60, so x = 55 shows whether
    // the clip still held.
    f.Square(f.white, {50, 80}, Color::Blue());  // the same texture, unclipped
    f.device.EndFrame();
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({45, 50}), Color::Red()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({55, 50}), Color::Black()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({55, 80}), Color::Blue()));
}

TEST(HeadlessFrame, ClipsAndSpacesOutOfRangeNeitherCrashNorSpillOver) {
    DeviceFrame f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    f.device.BeginFrame(Color::Black());
    f.device.SetCanvasSpace({std::numeric_limits<float>::infinity(), 100});  // ignored: still the layout
    f.device.SetClipRect(engine::Rect{nan, 0, 50, 50});
    f.device.FillRect({0, 0, 100, 100}, Color::Red());  // a clip that is not a number shows nothing
    // Reaches from -1e30 to 2e30 on both axes and so contains the whole image; it must behave like
    // no clip at all despite its size.
    f.device.SetClipRect(engine::Rect{-1e30f, -1e30f, 3e30f, 3e30f});
    f.device.FillRect({-1e30f, 50, 3e30f, 1e30f}, Color::Green());  // the bottom half, from far out
    f.device.EndFrame();
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({10, 10}), Color::Black()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({0, 99}), Color::Green()));
    EXPECT_TRUE(render_test::Near(f.device.PixelAt({99, 50}), Color::Green()));
}

TEST(HeadlessFrame, TheFrameIsClearedToTheBackgroundAndTheBarsToBlack) {
    // Here 100 x 200 fits 50 x 100 exactly at half scale. In the square image the same layout is
    // 50 pixels wide, which leaves a bar of 25 pixels on each side.
    engine::HeadlessRenderDevice fitted(50, 100, {100, 200});
    engine::HeadlessRenderDevice barred(100, 100, {100, 200});  // bars left and right
    for (engine::HeadlessRenderDevice* d : {&fitted, &barred}) {
        d->BeginFrame(Color::Green());
        d->EndFrame();
    }
    EXPECT_TRUE(render_test::Near(fitted.PixelAt({1, 1}), Color::Green()));
    EXPECT_TRUE(render_test::Near(fitted.PixelAt({99, 199}), Color::Green()));
    EXPECT_TRUE(render_test::Near(barred.PixelAt({50, 100}), Color::Green()));
    // Reads are in layout units, so x = -10 lies left of the layout: at half scale that is pixel
    // 20, inside the left bar.
    EXPECT_TRUE(render_test::Near(barred.PixelAt({-10, 100}), Color::Black()));
}

TEST(HeadlessFrame, TheDemoSceneLoadsAndDraws) {
    engine::ApplicationConfig config;  // the project's own resources
    engine::Application app(config);
    ASSERT_TRUE(app.LoadScene("Scenes/RenderDemo"));
    app.RunFrames(10);
    // The cast gives null when the application runs on another kind of device, and the assertion
    // after it stops the test before any pixel is read.
    auto* image =
        dynamic_cast<engine::HeadlessRenderDevice*>(app.GetSystem<engine::RenderSystem>()->device());
    ASSERT_TRUE(image);
    EXPECT_GT(engine::Renderer::All().size(), 8u);
    // The stone floor fills the bottom row.
    Color floor = image->PixelAt({540, 1900});
    // Asks only that something was drawn there, so the floor's picture may change without breaking
    // the test.
    EXPECT_FALSE(render_test::Near(floor, Color::Black()));
}

}  // namespace
