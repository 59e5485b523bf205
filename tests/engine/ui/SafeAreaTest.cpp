/*
 * Checks that a SafeArea panel covers the canvas minus the screen's insets, and that a child
 * anchored to the panel moves with it in the same frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UITestScene.h"

using namespace engine;

namespace {
// The insets are static state that outlives a scene, so the destructor clears them for the tests
// that follow.
struct InsetsReset {
    ~InsetsReset() { Screen::SetSafeAreaInsets({}); }
};
}  // namespace

TEST(SafeAreaTest, FitsThePanelToTheCanvasMinusTheInsets) {
    InsetsReset reset;
    struct Case {
        const char* what;
        ScreenInsets insets;  // output pixels of the 540x960 image: two canvas units each
        Rect expected;        // canvas units
    };
    // The first inset is the top and the third the bottom: 44 pixels become 88 units. Where they
    // cross, the edges would lie at 1200 and 1920 - 1200 = 720, and the panel collapses to zero
    // height midway, at 960.
    const Case cases[] = {
        {"none", {}, {0, 0, 1080, 1920}},
        {"notch and home bar", {44, 0, 34, 0}, {0, 88, 1080, 1920 - 88 - 68}},
        {"turned phone", {0, 30, 10, 30}, {60, 0, 1080 - 120, 1920 - 20}},
        {"negative reads as none", {-5, 0, 0, 0}, {0, 0, 1080, 1920}},
        {"insets that cross", {600, 0, 600, 0}, {0, 960, 1080, 0}},
    };
    for (const Case& c : cases) {
        ui_test::UIScene scene;
        GameObject* panel = scene.Element("Safe", {0, 0}, {10, 10});
        panel->AddComponent<SafeArea>();
        GameObject* child = scene.Element("TopBar", {0, 0}, {0, 100}, panel);
        auto* bar = child->GetComponent<RectTransform>();
        bar->anchorMax = {1, 0};  // along the safe area's top edge
        // Set after the component was added, so the panel has to pick the insets up during the
        // frame.
        Screen::SetSafeAreaInsets(c.insets);
        scene.app.RunFrames(1);
        const Rect r = panel->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-2f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-2f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-2f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-2f) << c.what;
        EXPECT_NEAR(bar->CanvasRect().y, c.expected.y, 1e-2f) << c.what;
    }
}
