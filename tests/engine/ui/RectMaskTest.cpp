#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UITestScene.h"

using namespace engine;

namespace {

// Counts its draws: shows which graphics the pass culls.
class CountingImage : public Image {
public:
    void DrawGraphic(UIDrawContext& context) override {
        ++draws;
        Image::DrawGraphic(context);
    }
    int draws = 0;
};

}  // namespace

TEST(RectMaskTest, ClipsItsBranchNestedMasksIntersectAndTheOuterClipReturns) {
    ui_test::UIScene scene;
    const Color background = (scene.app.RunFrames(1), scene.PixelAt({1000, 1800}));
    // A 400x400 mask at (100, 100) holding a much larger red picture, and in
    // it a second mask at (300, 300) holding a green one over the overlap.
    GameObject* outer = scene.Element("Outer", {100, 100}, {400, 400});
    outer->AddComponent<RectMask2D>();
    auto* red = scene.Element("Red", {-100, -100}, {900, 900}, outer)->AddComponent<Image>();
    red->color = Color::Red();
    GameObject* inner = scene.Element("Inner", {200, 200}, {400, 400}, outer);
    inner->AddComponent<RectMask2D>();
    scene.Element("Green", {-200, -200}, {900, 900}, inner)->AddComponent<Image>()->color = Color::Green();
    // Drawn after the masked branch: the clip of the masks must be gone again.
    scene.Element("After", {700, 700}, {100, 100})->AddComponent<Image>()->color = Color::Blue();
    scene.app.RunFrames(1);

    EXPECT_EQ(scene.PixelAt({150, 150}), Color::Red());
    EXPECT_EQ(scene.PixelAt({400, 400}), Color::Green()) << "inside both masks";
    EXPECT_EQ(scene.PixelAt({550, 400}), background) << "inside the inner mask, outside the outer one";
    EXPECT_EQ(scene.PixelAt({50, 50}), background);
    EXPECT_EQ(scene.PixelAt({600, 150}), background);
    EXPECT_EQ(scene.PixelAt({750, 750}), Color::Blue());

    // Switched off, the mask clips nothing.
    outer->GetComponent<RectMask2D>()->SetEnabled(false);
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.PixelAt({50, 50}), Color::Red());
}

TEST(RectMaskTest, CullsGraphicsOutsideAndHidesClippedPartsFromThePointer) {
    ui_test::UIScene scene;
    GameObject* list = scene.Element("List", {0, 0}, {500, 500});
    list->AddComponent<RectMask2D>();
    auto* shown = scene.Element("Shown", {0, 400}, {500, 200}, list)->AddComponent<CountingImage>();
    auto* hidden = scene.Element("Hidden", {0, 600}, {500, 200}, list)->AddComponent<CountingImage>();
    GameObject* box = scene.Element("Box", {600, 0}, {10, 10}, list);
    box->AddComponent<RectMask2D>();  // nested, and wholly outside: an empty clip
    auto* insideEmpty = scene.Element("InEmpty", {0, 0}, {10, 10}, box)->AddComponent<CountingImage>();
    scene.app.RunFrames(2);
    EXPECT_EQ(shown->draws, 2);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(insideEmpty->draws, 0);

    EXPECT_TRUE(RectMask2D::IsVisibleAt(*shown, {250, 450}));
    EXPECT_FALSE(RectMask2D::IsVisibleAt(*shown, {250, 550})) << "the part of the row below the list";
    EXPECT_TRUE(RectMask2D::IsVisibleAt(*scene.root->GetComponent<Canvas>(), {250, 550})) << "no mask above";
    EXPECT_FALSE(RectMask2D::IsVisibleAt(*insideEmpty, {605, 5}));
}
