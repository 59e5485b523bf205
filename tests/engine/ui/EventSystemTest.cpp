/*
 * Checks which element a pointer position reaches, which handlers then hear of it and in what
 * order, and when the game is told that the pointer is over the interface. Recording components
 * append "Name:event" lines to one log per test, so the order across objects can be compared as a
 * whole. Input is queued for numbered frames and delivered while RunTo advances. Ray tests go
 * straight to the event system, but need a frame to have laid the elements out first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UISystem.h"
#include "support/UIWorld.h"

using namespace engine;
using ui_test::Element;
using ui_test::UIWorld;

namespace {

// Writes every event it gets into a shared log as "Name:event".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // The log belongs to the test and is only pointed to. Recorders on several objects share it,
    // which is what makes their relative order visible.
    explicit Recorder(std::vector<std::string>* log_) : log(log_) {}
    std::vector<std::string>* log;
    std::function<void()> onDown;
    PointerEventData lastClick;

    void Note(const char* what) { log->push_back(gameObject()->Name() + ":" + what); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    // Writes its line before running the hook, because the hook may destroy this very object.
    void OnPointerDown(const PointerEventData&) override {
        Note("down");
        if (onDown) onDown();
    }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData& d) override {
        // Keeps a copy, so the click count can be read after the event is over.
        lastClick = d;
        Note("click");
    }
};

// A list that scrolls: drags only.
class DragRecorder : public Behaviour,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Takes no press or click events, so an element that carries only this is passed over when
    // those look for a handler.
    explicit DragRecorder(std::vector<std::string>* log_) : log(log_) {}
    std::vector<std::string>* log;
    void Note(const char* what) { log->push_back(gameObject()->Name() + ":" + what); }
    void OnInitializePotentialDrag(const PointerEventData&) override { Note("init"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData&) override { Note("drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }
};

// What the aiming code would see: the pointer-over-interface answer in the
// frames the pointer went down and up, asked from Update as AimManager asks.
class OverUIProbe : public Behaviour {
public:
    // One entry for each press or release seen, so the size shows that it was seen in exactly one
    // frame.
    std::vector<bool> atDown, atUp;
    void Update() override {
        const bool over = Input::IsPointerOverUI(-1) || Input::IsPointerOverUI(0);
        if (Input::GetMouseButtonDown(0)) atDown.push_back(over);
        if (Input::GetMouseButtonUp(0)) atUp.push_back(over);
    }
};

// Names the object whose graphic was hit, which need not be the one that handles the event.
// Expects layout pixels; an empty result becomes "none" so that it can be compared as text.
std::string Hit(Vec2 layout) {
    auto hit = EventSystem::RaycastAt(layout, RenderSystem::Current()->device());
    return hit ? hit->graphic->gameObject()->Name() : "none";
}

}  // namespace

TEST(EventSystemTest, RaycastFindsTheTopMostLiveTargetAcrossCanvases) {
    UIWorld ui;
    // Covers the whole canvas, so a point that everything above lets through answers "Back".
    ui.Add("Back", {0, 0, 1080, 1920});
    ui.Add("Card", {100, 100, 400, 400});
    ui.Add("CardOnTop", {300, 300, 400, 400});  // later sibling: drawn over Card
    Element ghost = ui.Add("Ghost", {100, 1000, 200, 200});
    ghost.object->GetComponent<ui_test::Fill>()->raycastTarget = false;
    Element off = ui.Add("Off", {400, 1000, 200, 200});
    off.object->SetActive(false);
    Element passing = ui.Add("PassingPanel", {700, 1000, 300, 300});
    // The setting reaches the panel's own graphic and its children alike, so a point in both the
    // panel and Inside falls through to Back.
    passing.object->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    ui.Add("Inside", passing.object, {0, 0, 100, 100});
    Element stubborn = ui.Add("Stubborn", passing.object, {150, 150, 100, 100});
    auto* own = stubborn.object->AddComponent<CanvasGroup>();
    // Cuts this element off from the panel's setting; its own group, which blocks by default,
    // decides instead.
    own->ignoreParentGroups = true;

    Element clip = ui.Add("Clip", {100, 1300, 200, 100}, false);
    clip.object->AddComponent<RectMask2D>();
    // Spans x 100 to 500 while the mask ends at 300, so the point at 150 hits it and the one at
    // 350 does not.
    ui.Add("Spill", clip.object, {0, 0, 400, 100});  // reaches out of its mask

    Element popup = ui.AddCanvas("Popup", 5);
    ui.Add("Dialog", popup.object, {0, 1500, 540, 200});
    Element same = ui.AddCanvas("SameOrderLater", 0);
    ui.Add("Toast", same.object, {540, 1500, 540, 200});
    // Below the main canvas in order, so Back still wins over Buried where the two overlap.
    Element under = ui.AddCanvas("Under", -1);
    ui.Add("Buried", under.object, {0, 1500, 1080, 200});
    ui.RunTo(1);

    struct Case {
        Vec2 canvas;
        const char* expected;
    } cases[] = {
        {{150, 150}, "Card"},
        {{450, 450}, "CardOnTop"},
        {{150, 1050}, "Back"},  // raycastTarget off lets it through
        {{450, 1050}, "Back"},  // inactive
        {{710, 1010}, "Back"},  // under a group that does not block
        {{860, 1160}, "Stubborn"},
        {{150, 1350}, "Spill"},
        {{350, 1350}, "Back"},   // clipped away by the mask {{100, 1600}, "Dialog"},  // higher sort order
                                 // first
        {{800, 1600}, "Toast"},  // equal order: the later canvas first
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hit(ui.ToLayout(c.canvas)), c.expected) << c.canvas.x << "," << c.canvas.y;

    popup.object->GetComponent<Canvas>()->SetEnabled(false);
    // The canvas is switched off between frames, so one more is run before asking again.
    ui.RunTo(2);
    EXPECT_EQ(Hit(ui.ToLayout({100, 1600})), "Back") << "a disabled canvas takes no pointer";
}

TEST(EventSystemTest, TapGoesToTheFirstHandlerUpTheParentsAndClicksOnlyOnTheSameOne) {
    UIWorld ui;
    std::vector<std::string> log;
    Element button = ui.Add("Button", {100, 100, 300, 150});
    button.object->AddComponent<Recorder>(&log);
    Element label = ui.Add("Label", button.object, {10, 10, 100, 50});  // hit first, handles nothing
    Element other = ui.Add("Other", {100, 600, 300, 150});
    other.object->AddComponent<Recorder>(&log);

    // Aimed at the label, which has no handler, so the events climb to the button around it. The
    // exit at the end comes from the finger leaving the screen.
    ui.Tap(ui.CentreOf(*label.rect), 2);
    ui.RunTo(5);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click",
                                             "Button:exit"}));

    // Pressed on one, released on another: both hear of it, neither clicks.
    log.clear();
    // The release goes to the object that took the press, even though the pointer is over another
    // by then. That is why Button:up comes after Other:enter.
    ui.input.Press(InputTime::Frame(6), ui.CentreOf(*button.rect));
    ui.input.Move(InputTime::Frame(7), ui.CentreOf(*other.rect));
    ui.input.Release(InputTime::Frame(8), ui.CentreOf(*other.rect));
    ui.RunTo(9);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:exit", "Other:enter",
                                             "Button:up", "Other:exit"}));

    // Quick repeats count up.
    ui.Tap(ui.CentreOf(*other.rect), 10);
    ui.Tap(ui.CentreOf(*other.rect), 14);
    ui.RunTo(17);
    // The release on this element at frame 8 was no click and does not count; only the two taps
    // do.
    EXPECT_EQ(other.object->GetComponent<Recorder>()->lastClick.clickCount, 2);
}

TEST(EventSystemTest, ADragPastTheThresholdGoesToTheDragHandlerAndCancelsTheClick) {
    UIWorld ui;
    std::vector<std::string> log;
    Element list = ui.Add("List", {0, 0, 1080, 1000});
    list.object->AddComponent<DragRecorder>(&log);
    Element item = ui.Add("Item", list.object, {100, 100, 400, 200});
    item.object->AddComponent<Recorder>(&log);
    const Vec2 start = ui.CentreOf(*item.rect);
    const float unit = ui.ToLayout({1, 0}).x - ui.ToLayout({0, 0}).x;  // layout pixels per canvas unit

    // Within the threshold: still a click.
    ui.input.Press(InputTime::Frame(2), start);
    // Eight units stay under the threshold. The list still hears "init" at the press, since the
    // drag handler is looked up separately from the press handler and may be another object.
    ui.input.Move(InputTime::Frame(3), start + Vec2{0, 8 * unit});
    ui.input.Release(InputTime::Frame(4), start + Vec2{0, 8 * unit});
    ui.RunTo(5);
    EXPECT_EQ(log, (std::vector<std::string>{"Item:enter", "Item:down", "List:init", "Item:up", "Item:click",
                                             "Item:exit"}));

    log.clear();
    // Three steps of 20 units, the first already past the threshold. At that step the drag begins
    // and the item gets its "up" early, without a click, before the first "drag" arrives. Each
    // step then gives one "drag".
    ui.input.Drag(start, start + Vec2{0, 60 * unit}, InputTime::Frame(6), InputTime::Frame(9), 3);
    ui.RunTo(10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Item:enter", "Item:down", "List:init", "List:begin", "Item:up",
                                        "List:drag", "List:drag", "List:drag", "List:end", "Item:exit"}));
}

TEST(EventSystemTest, AHandlerThatDestroysTheNextTargetIsSafe) {
    UIWorld ui;
    std::vector<std::string> log;
    Element list = ui.Add("List", {0, 0, 1080, 1000});
    list.object->AddComponent<DragRecorder>(&log);
    Element item = ui.Add("Item", list.object, {100, 100, 400, 200});
    auto* itemRecorder = item.object->AddComponent<Recorder>(&log);
    // The press destroys the whole list, item included: the list's own
    // press event, queued in the same frame, is not sent.
    itemRecorder->onDown = [&] { GameObject::Destroy(list.object); };
    ui.input.Drag(ui.CentreOf(*item.rect), {900, 900}, InputTime::Frame(2), InputTime::Frame(5), 3);
    ui.RunTo(7);
    // The moves and the release that remain in the script find neither object, so nothing follows
    // the press.
    EXPECT_EQ(log, (std::vector<std::string>{"Item:enter", "Item:down"}));
}

// At the press the answer depends on that point alone. At the release it is true if either end of
// the gesture was on the button, so the third case is false and then true.
TEST(EventSystemTest, PointerOverInterfaceCoversTheWholeGestureFromPressToRelease) {
    struct Case {
        const char* what;
        bool pressOnButton, releaseOnButton;
        bool overAtDown, overAtUp;
    } cases[] = {
        {"tap on the button", true, true, true, true},
        {"press on the button, release in the playfield", true, false, true, true},
        {"press in the playfield, release on the button", false, true, false, true},
        {"playfield only", false, false, false, false},
    };
    for (const Case& c : cases) {
        UIWorld ui;
        Element button = ui.Add("Button", {400, 1600, 280, 160});
        auto* probe = GameObject::Create("Probe")->AddComponent<OverUIProbe>();
        const Vec2 on = ui.CentreOf(*button.rect), off = ui.ToLayout({540, 600});
        ui.input.Press(InputTime::Frame(2), c.pressOnButton ? on : off);
        ui.input.Move(InputTime::Frame(3), c.releaseOnButton ? on : off);
        ui.input.Release(InputTime::Frame(4), c.releaseOnButton ? on : off);
        // Two frames past the release, so the last check below sees the pointer gone.
        ui.RunTo(6);
        // Stops here if the press was missed or seen twice, as the entries are indexed below.
        ASSERT_EQ(probe->atDown.size(), 1u) << c.what;
        ASSERT_EQ(probe->atUp.size(), 1u) << c.what;
        EXPECT_EQ(probe->atDown[0], c.overAtDown) << c.what;
        EXPECT_EQ(probe->atUp[0], c.overAtUp) << c.what;
        EXPECT_FALSE(Input::IsPointerOverUI(0)) << c.what << ": the finger is gone after its release";
    }
}
