/*
 * Tests which screen answers the back key when several are open, and how often. The fixture builds
 * canvases with a back button that counts its clicks, and scripted Escape presses are queued for
 * coming frames before Frames or Seconds moves the world on. The first test covers one handler per
 * screen, tied together by a shared runtime set; the second covers a single handler that looks
 * after a list of canvases.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "menus/MenusWorld.h"
#include "menus/UICanvasRuntimeItem.h"
#include "menus/UICanvasRuntimeSet.h"
#include "menus/UI_AndroidBackClickButton.h"
#include "menus/UI_AndroidBackClickMultiCanvas.h"

namespace Kestrune {
namespace {

using engine::Key;

// Screens with a back control each, and the back key (Escape) pressed at
// chosen moments. Frames last 0.02 s.
class BackKey : public testing_menus::MenusWorld {
protected:
    // The raw pointers refer to objects in the fixture's world; only the click counter belongs to
    // the struct.
    struct Screen {
        engine::Canvas* canvas;
        engine::Button* back;
        int clicks = 0;
    };

    // Builds a canvas, registers it in the shared set and adds a button whose clicks are counted.
    // The caller must keep the returned pointer for as long as the button can be clicked, because
    // the listener writes through it. Pass false for handler when another component is to answer
    // the key.
    std::unique_ptr<Screen> MakeScreen(const char* name, int sortOrder, bool handler = true) {
        auto screen = std::make_unique<Screen>();
        screen->canvas = MakeCanvas(name, sortOrder);
        engine::GameObject* object = screen->canvas->gameObject();
        object->AddConfiguredComponent<UICanvasRuntimeItem>(
            [this](UICanvasRuntimeItem& i) { i.RuntimeSet = screens; });
        screen->back = engine::GameObject::Create("Back", object)->AddComponent<engine::Button>();
        // Taken before the unique_ptr is returned; the heap address stays the same when ownership
        // moves, so the listener can capture it.
        Screen* raw = screen.get();
        screen->back->onClick.AddListener([raw] { ++raw->clicks; });
        if (handler) {
            object->AddConfiguredComponent<UI_AndroidBackClickButton>([&](UI_AndroidBackClickButton& b) {
                b.uiCanvasRuntimeSet = screens;
                b.backButton = engine::Ref<engine::Button>(raw->back);
                b.activeCanvas = engine::Ref<engine::Canvas>(raw->canvas);
            });
        }
        return screen;
    }
    engine::ScriptedInputSystem& Input() { return *app->GetSystem<engine::ScriptedInputSystem>(); }
    // A tap of the key on the coming frame `after` frames from now.
    void TapBack(int after = 1) {
        // With the default of 1 the key goes down on the next frame and up on the one after, so
        // the frames must be run after this call.
        const uint64_t frame = engine::Time::FrameCount() + static_cast<uint64_t>(after);
        Input().KeyDown(engine::InputTime::Frame(frame), Key::Escape);
        Input().KeyUp(engine::InputTime::Frame(frame + 1), Key::Escape);
    }

    // Shared by the screens of one test, which is how a handler can tell whether another canvas
    // lies above its own.
    std::shared_ptr<UICanvasRuntimeSet> screens = std::make_shared<UICanvasRuntimeSet>();
};

TEST_F(BackKey, OnlyTheTopScreenAnswersAndThenRestsForItsDelay) {
    auto menu = MakeScreen("Menu", 10);
    auto popup = MakeScreen("Popup", 20);
    Frames(1);

    TapBack();
    Frames(1);
    EXPECT_EQ(popup->clicks, 0) << "the click comes a frame after the key";
    Frames(2);
    EXPECT_EQ(popup->clicks, 1);
    EXPECT_EQ(menu->clicks, 0) << "under the popup";

    // The popup closes; the menu is on top and answers at once.
    popup->canvas->SetEnabled(false);
    // The popup's recent click does not hold up the menu: the delay counts for each handler
    // separately.
    TapBack();
    Frames(3);
    EXPECT_EQ(menu->clicks, 1);

    // Within 1.5 s: ignored. After: answered.
    Seconds(1.0f);
    // About one second after the menu's click, so still inside its delay.
    TapBack();
    Frames(3);
    EXPECT_EQ(menu->clicks, 1);
    // Brings the time since the menu's click to roughly 1.0 + 0.06 + 0.6 = 1.66 s. Only about 0.6
    // s have passed since the ignored press, so that press must not have restarted the delay.
    Seconds(0.6f);
    TapBack();
    Frames(3);
    EXPECT_EQ(menu->clicks, 2);

    // A screen switched off does not answer even when nothing is above it.
    menu->canvas->SetEnabled(false);
    // Longer than the 1.5 s delay, so the silence that follows can only come from the canvas being
    // off.
    Seconds(2.0f);
    TapBack();
    Frames(3);
    // One click from the popup and two from the menu, unchanged by the last press.
    EXPECT_EQ(menu->clicks + popup->clicks, 3);
}

TEST_F(BackKey, HeldOverSeveralScreensItClicksTheLastShownEveryHalfSecond) {
    // The three share a sort order and have no handler of their own, so any click comes from the
    // one component added below.
    auto first = MakeScreen("First", 0, false);
    auto second = MakeScreen("Second", 0, false);
    auto third = MakeScreen("Third", 0, false);
    // With the third off, the second is the last canvas in the list that is still on.
    third->canvas->SetEnabled(false);
    first->canvas->gameObject()->AddConfiguredComponent<UI_AndroidBackClickMultiCanvas>(
        [&](UI_AndroidBackClickMultiCanvas& m) {
            for (Screen* s : {first.get(), second.get(), third.get()})
                m.canvases.push_back(
                    {engine::Ref<engine::Canvas>(s->canvas), engine::Ref<engine::Button>(s->back)});
        });
    Frames(1);

    const uint64_t now = engine::Time::FrameCount();
    Input().KeyDown(engine::InputTime::Frame(now + 1), Key::Escape);
    // Sixty frames of 0.02 s make 1.2 s, which leaves room for clicks at 0, 0.5 and 1.0 s; the
    // next would be due at 1.5 s, after the release.
    Input().KeyUp(engine::InputTime::Frame(now + 61), Key::Escape);  // held 1.2 s
    // Runs a few frames past the release, so a click caused by letting go would be counted too.
    Frames(70);
    EXPECT_EQ(second->clicks, 3) << "at 0, 0.5 and 1.0 s";
    EXPECT_EQ(first->clicks + third->clicks, 0);
}

}  // namespace
}  // namespace Kestrune
