/*
 * Draws text meshes into an image in memory, without a window or a graphics card. One test samples
 * pixels to prove that the ink lands where the layout says; the other stacks lines in several
 * scripts and saves the picture. Both draw between BeginFrame and EndFrame and read the image only
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/text/TextTestSupport.h"
#include "support/RenderWorld.h"

namespace {

using engine::Color;
using engine::Vec2;

TEST(TextScreenshot, PixelsAppearWhereTheTextIs) {
    engine::HeadlessRenderDevice image(540, 960);
    auto s = text_test::Plain(80);
    s.alignX = engine::TextAlignX::Center;
    s.alignY = engine::TextAlignY::Middle;
    s.color = Color::Green();
    engine::TextMesh mesh;
    // The box is 1080 units wide over an image of 540 pixels; the same units serve for drawing and
    // for PixelAt.
    const Vec2 box{1080, 200}, at{0, 800};
    engine::BuildTextMesh("KESTRUNE", s, box, mesh);
    ASSERT_EQ(mesh.missingGlyphs, 0);
    image.BeginFrame(Color::Black());
    mesh.Draw(image, at);
    image.EndFrame();

    // The text block is centred both ways: a mesh of 400 by 100 would start at x 340 and y 850.
    const float left = (box.x - mesh.size.x) / 2, top = at.y + (box.y - mesh.size.y) / 2;
    int green = 0;
    for (float x = left; x < left + mesh.size.x; x += 4)
        for (float y = top; y < top + mesh.size.y; y += 4)
            green += render_test::Near(image.PixelAt({x, y}), Color::Green());
    EXPECT_GT(green, 100);
    // The first two points lie above and below the box; the third is inside it, but left of the
    // text.
    for (Vec2 outside : {Vec2{540, at.y - 20}, Vec2{540, at.y + box.y + 20}, Vec2{left - 20, at.y + 100}})
        EXPECT_TRUE(render_test::Near(image.PixelAt(outside), Color::Black()))
            << outside.x << "," << outside.y;
}

// Lines in several scripts, saved to the build folder for a person to look
// at: Arabic letters joined, Thai marks over their consonants, Hebrew and
// Arabic reading from the right.
TEST(TextScreenshot, ManyScriptsDrawWithoutMissingGlyphs) {
    engine::HeadlessRenderDevice image(540, 960);
    auto s = text_test::Plain(64);
    s.rich = true;
    s.outlineWidth = 3;
    s.shadowOffset = {4, 6};
    const char* lines[] = {
        "Aim. <b>Bounce.</b> <color=#ffcc00>Splat!</color>",
        "狙って、跳ね返して、ぶっ飛ばせ！",
        "صوّب. ارتدّ. طاخ!",
        "เล็ง เด้ง ตูม!",
        "abc אבג 123",
        "조준하고, 튕기고, 퍽!",
    };
    engine::TextMesh mesh;
    image.BeginFrame({0.15f, 0.2f, 0.35f});
    float y = 80;
    for (const char* line : lines) {
        // A width of 1000 leaves room to wrap, so the next line's y comes from the height this one
        // really took, plus a gap of 40.
        engine::BuildTextMesh(line, s, {1000, 0}, mesh);
        EXPECT_EQ(mesh.missingGlyphs, 0) << line;
        mesh.Draw(image, {40, y});
        y += mesh.size.y + 40;
    }
    s.alignX = engine::TextAlignX::Left;  // the start of a right-to-left paragraph is its right edge
    engine::BuildTextMesh("לכוון. לנתר. פלאץ'!", s, {1000, 0}, mesh);
    mesh.Draw(image, {40, y});
    image.EndFrame();
    std::string error;
    EXPECT_TRUE(image.SaveScreenshot(std::string(KESTRUNE_BINARY_DIR) + "/text_sample.png", error)) << error;
}

}  // namespace
