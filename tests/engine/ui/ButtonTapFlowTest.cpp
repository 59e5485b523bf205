#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/UIWorld.h"

using namespace engine;
using ui_test::CallRecorder;
using ui_test::UIWorld;

namespace {

// Asks what the aiming code asks, in the frame the pointer goes down.
class AimProbe : public Behaviour {
public:
    std::vector<bool> overUIAtPress;
    void Update() override {
        if (Input::GetMouseButtonDown(0))
            overUIAtPress.push_back(Input::IsPointerOverUI(-1) || Input::IsPointerOverUI(0));
    }
};

}  // namespace

// A screen from a template, tapped through the scripted input at the layout
// pixels its rectangles cover: the wiring, the groups and the list all work
// as a player's finger finds them.
TEST(ButtonTapFlowTest, ATemplateScreenAnswersTapsWhereTheButtonsAre) {
    UIWorld ui;
    auto screen = ui.app.resources().Load<Template>("UI/TapButton");
    ASSERT_TRUE(screen);
    GameObject* root = Instantiate(*screen);
    ASSERT_TRUE(root);
    auto* clicks = root->GetComponent<CallRecorder>();
    auto* probe = GameObject::Create("Aim")->AddComponent<AimProbe>();
    auto rectOf = [&](const char* path) { return root->Find(path)->GetComponent<RectTransform>(); };
    ui.RunTo(1);  // laid out

    ui.Tap(ui.CentreOf(*rectOf("PlayButton")), 2);
    ui.RunTo(5);
    EXPECT_EQ(clicks->count, 1) << "the tap on the button runs its onClick";

    const Rect play = rectOf("PlayButton")->CanvasRect();
    ui.Tap(ui.ToLayout({play.x - 60, play.y + play.height / 2}), 6);
    ui.RunTo(9);
    EXPECT_EQ(clicks->count, 1) << "beside the button nothing happens";

    ui.Tap(ui.CentreOf(*rectOf("Locked/LockedButton")), 10);
    ui.RunTo(13);
    EXPECT_EQ(clicks->count, 1) << "a button under a non-interactable group does not click";

    RectTransform* content = rectOf("List/Content");
    const float before = content->anchoredPosition.y;
    const Vec2 onItem = ui.CentreOf(*rectOf("List/Content/ListButton"));
    ui.input.Drag(onItem, onItem + (ui.ToLayout({0, -300}) - ui.ToLayout({0, 0})), InputTime::Frame(14),
                  InputTime::Frame(18), 4);
    ui.RunTo(18);
    EXPECT_NEAR(content->anchoredPosition.y - before, -300, 40) << "the drag scrolls the list";
    EXPECT_EQ(clicks->count, 1) << "and does not click the button it started on";

    // Play button, empty screen, locked button, list: only the empty screen reaches the aim.
    EXPECT_EQ(probe->overUIAtPress, (std::vector<bool>{true, false, true, true}));
}
