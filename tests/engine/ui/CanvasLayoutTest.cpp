/*
 * Checks two halves of the interface layout: the arithmetic that turns anchors, pivot, size, scale
 * and rotation into canvas rectangles, and the pass that draws whole canvases to the output. The
 * arithmetic tests build a root with an explicit box and read the rectangles back with no frame
 * run. The drawing test starts a headless application, puts coloured bars on several canvases,
 * runs a frame and reads pixels. Objects changed after a frame show in the pixels only once
 * another frame has run.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Fills its rectangle: the least graphic that shows where the pass puts things.
class Fill : public Graphic {
public:
    // Tints a copy, so the component's own colour stays as set. The alpha handed down in the
    // context multiplies the copy's alpha; that is how a group at alpha 0 makes the bar vanish in
    // the last test.
    void DrawGraphic(UIDrawContext& context) override {
        Vec2 c[4];
        rectTransform()->GetCanvasCorners(c);
        Color tint = color;
        tint.a *= context.alpha;
        context.device.FillPolygon(c, tint);
    }
};

struct Element {
    GameObject* object;
    RectTransform* rect;
};

Element MakeElement(const char* name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    return {g, g->AddComponent<RectTransform>()};
}

}  // namespace

TEST(RectTransformTest, PlacesChildrenFromAnchorsPivotAndSize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;  // canvas units, top-left corner and size
    };
    // The bar shows how the fields combine. Its anchors span x 0 to 1000 at y 1000, so the width
    // is 1000 - 80 = 920. The pivot lands at (500, 1000 - 40) = (500, 960), and with pivot (0.5,
    // 1) the corner is (500 - 460, 960 - 200) = (40, 760).
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 475, 100, 50}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"bottom bar with margins", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 200}, {40, 760, 920, 200}},
        {"stretched all over", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 1000}},
        {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {30, 30}, {965, 485, 30, 30}},
    };
    World world;
    Element root = MakeElement("Root", nullptr);
    // The root has no parent rectangle to take its anchors from, so it gets a box by hand.
    // Stretched anchors with a zero sizeDelta make it exactly that box, which lets the expected
    // numbers be read against 1000 by 1000.
    root.rect->SetRootBox({0, 0, 1000, 1000});
    root.rect->anchorMin = {0, 0};
    root.rect->anchorMax = {1, 1};
    root.rect->sizeDelta = {0, 0};
    root.rect->pivot = {0, 0};
    for (const Case& c : cases) {
        Element e = MakeElement(c.what, root.object);
        e.rect->anchorMin = c.anchorMin;
        e.rect->anchorMax = c.anchorMax;
        e.rect->pivot = c.pivot;
        e.rect->anchoredPosition = c.position;
        e.rect->sizeDelta = c.sizeDelta;
        const Rect r = e.rect->CanvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
    }
}

TEST(RectTransformTest, ScaleAndRotationTurnAboutThePivotAndCarryChildren) {
    World world;
    Element root = MakeElement("Root", nullptr);
    root.rect->SetRootBox({0, 0, 1000, 1000});
    root.rect->anchorMin = {0, 0};
    root.rect->anchorMax = {1, 1};
    root.rect->sizeDelta = {0, 0};
    root.rect->pivot = {0, 0};
    Element panel = MakeElement("Panel", root.object);
    // Anchors and pivot stay at their defaults, and the expected numbers rely on those being
    // centred: unscaled, the panel spans 400 to 600 across and 450 to 550 down.
    panel.rect->sizeDelta = {200, 100};
    panel.rect->scale = {2, 2};
    Element child = MakeElement("Child", panel.object);
    // A child without size, anchored to the panel's bottom-right corner, marks where that corner
    // ends up after the panel's scale.
    child.rect->anchorMin = child.rect->anchorMax = {1, 1};
    child.rect->sizeDelta = {0, 0};
    // The panel doubles about the centre (500, 500): its bottom-right corner moves to (700, 600).
    const Rect r = panel.rect->CanvasRect();
    EXPECT_NEAR(r.x, 300, 1e-3f);
    EXPECT_NEAR(r.width, 400, 1e-3f);
    EXPECT_NEAR(child.rect->CanvasRect().x, 700, 1e-3f);
    EXPECT_NEAR(child.rect->CanvasRect().y, 600, 1e-3f);

    panel.rect->scale = {1, 1};
    panel.rect->rotation = 90;  // clockwise on screen: the top-left corner swings to the top-right
    Vec2 corners[4];
    panel.rect->GetCanvasCorners(corners);
    // Corner 0 remains the element's own top-left. Its offset from the pivot, (-100, -50), turns
    // into (50, -100), which gives (550, 400).
    EXPECT_NEAR(corners[0].x, 550, 1e-3f);
    EXPECT_NEAR(corners[0].y, 400, 1e-3f);
    // Turned, the panel covers x 450 to 550 and y 400 to 600. Unturned the two answers would be
    // swapped, so the pair proves that the hit test follows the rotation.
    EXPECT_TRUE(panel.rect->ContainsCanvasPoint({500, 590}));
    EXPECT_FALSE(panel.rect->ContainsCanvasPoint({590, 500}));
}

TEST(CanvasScalerTest, MatchesWidthHeightOrABlend) {
    CanvasScaler scaler;
    struct Case {
        Vec2 output;
        float match, scale;
    };
    // The ratios are taken against 1080 by 1920. The 540x3840 case fixes the kind of blend: the
    // ratios are 0.5 and 2, and halfway must give 1, their geometric mean, where a plain average
    // would give 1.25.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{1536, 2048}, 0, 1536.0f / 1080},
        {{1536, 2048}, 1, 2048.0f / 1920},
        {{540, 3840}, 0.5f, 1},
        {{1080, 2400}, 0, 1},
    };
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.output), c.scale, 1e-4f) << c.output.x << "x" << c.output.y;
    }
}

TEST(UIPassTest, CanvasesCoverTheWholeOutputAndDrawInSortOrder) {
    // A 20:9 phone: the world is letterboxed, the interface reaches the edges.
    auto config = testing_support::FixtureConfig();
    config.windowWidth = 540;
    config.windowHeight = 1200;
    Application app(config);
    // The vertical anchor serves as pivot too, so the 200-unit bar lies inside the edge it is
    // anchored to: 0 hangs it from the top, 1 stands it on the bottom.
    auto makeCanvas = [](const char* name, int order, Color color, Vec2 anchor) {
        Element root = MakeElement(name, nullptr);
        root.object->AddComponent<CanvasScaler>();
        root.object->AddComponent<Canvas>()->sortOrder = order;
        Element bar = MakeElement("Bar", root.object);
        bar.rect->anchorMin = {0, anchor.y};
        bar.rect->anchorMax = {1, anchor.y};
        bar.rect->pivot = {0.5f, anchor.y};
        bar.rect->sizeDelta = {0, 200};
        bar.object->AddComponent<Fill>()->color = color;
        return root;
    };
    // Made before the canvas it must cover, so creation order alone could not put it on top; only
    // its sort order does.
    makeCanvas("Top", 10, Color::Green(), {0, 1});
    Element under = makeCanvas("Under", 0, Color::Red(), {0, 1});
    makeCanvas("Header", 0, Color::Blue(), {0, 0});
    app.RunFrames(1);

    auto* device = dynamic_cast<HeadlessRenderDevice*>(app.GetSystem<RenderSystem>()->device());
    ASSERT_NE(device, nullptr);
    auto* canvas = under.object->GetComponent<Canvas>();
    // The output is 540 pixels wide, which gives a scale of 0.5, so 1200 pixels of height make
    // 2400 units.
    EXPECT_NEAR(canvas->size().x, 1080, 1e-3f);
    EXPECT_NEAR(canvas->size().y, 2400, 1e-3f);
    // Rows are stepped by the pitch in bytes before the pixel is indexed as 32 bits. The surface's
    // alpha is dropped and 1 returned, so results compare equal to opaque colours. The image is
    // fetched on each call and so shows the latest frame.
    auto pixel = [&](int x, int y) {
        SDL_Surface* image = device->image();
        const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        Uint8 r, g, b, a;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], image->format, &r, &g, &b, &a);
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1};
    };
    // At scale 0.5 a bar is 100 pixels tall, so row 2 falls in the header and row 1197 in the
    // bottom bars.
    EXPECT_EQ(pixel(270, 2), Color::Blue()) << "the header sits at the very top, above the world's letterbox";
    EXPECT_EQ(pixel(270, 1197), Color::Green()) << "the higher sort order lies on top";

    // A switched-off canvas draws nothing, whatever its order; a group at alpha 0 hides its branch.
    makeCanvas("Off", 20, Color::Yellow(), {0, 1}).object->GetComponent<Canvas>()->SetEnabled(false);
    // Same order as the blue header but created later, so it would cover the header if its group
    // did not hide it.
    makeCanvas("Hidden", 0, Color::Yellow(), {0, 0}).object->AddComponent<CanvasGroup>()->alpha = 0;
    app.RunFrames(1);
    EXPECT_EQ(pixel(270, 1197), Color::Green());
    EXPECT_EQ(pixel(270, 2), Color::Blue());
}
