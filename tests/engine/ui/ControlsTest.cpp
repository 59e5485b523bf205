/*
 * Plays scripted pointer input against buttons, toggles, sliders and scrolling lists, and checks
 * their state, their look and the calls they send. A test builds its elements in canvas units,
 * queues input for coming frame numbers, then advances with RunTo and looks at the result. Input
 * positions are layout pixels, so canvas points pass through CentreOf or ToLayout first. Callbacks
 * are bound by method name to a recorder, whose counters and lists show how often a control spoke
 * and with what value.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/UIWorld.h"

using namespace engine;
using ui_test::CallRecorder;
using ui_test::Element;
using ui_test::Fill;
using ui_test::UIWorld;

namespace {

// Compares alpha as well, since the disabled tint changes it. The tolerance absorbs what is left
// of a colour fade.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
           std::abs(a.a - b.a) < 0.01f;
}

// Puts the recorder on an object of its own, so a second recorder starts with its own counts.
CallRecorder* MakeRecorder() {
    return GameObject::Create("Recorder")->AddComponent<CallRecorder>();
}

}  // namespace

TEST(SelectableTest, ShowsPressedWhileHeldAndDisabledUnderANonInteractableGroup) {
    UIWorld ui;
    Element panel = ui.Add("Panel", {0, 0, 1080, 1920}, false);
    auto* group = panel.object->AddComponent<CanvasGroup>();
    Element e = ui.Add("Button", panel.object, {300, 800, 480, 160});
    // The button's tints multiply this colour instead of replacing it. An uneven colour makes the
    // difference visible: pressed, 0.2, 0.4 and 1.0 times 0.5 give 0.1, 0.2 and 0.5.
    e.object->GetComponent<Fill>()->color = Color{0.2f, 0.4f, 1.0f, 1};  // the artwork's own colour
    auto* button = e.object->AddComponent<Button>();
    button->transition = Selectable::Transition::ColorTintAndScale;
    button->pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    CallRecorder* clicks = MakeRecorder();
    button->onClick.AddCall(clicks, "Count");
    auto* fill = e.object->GetComponent<Fill>();

    // Press and release are queued separately, so the held state lasts long enough for the fade to
    // finish before it is examined.
    ui.input.Press(InputTime::Frame(2), ui.CentreOf(*e.rect));
    ui.RunTo(12);  // a sixth of a second: the 0.1 s fades are done
    EXPECT_TRUE(Near(fill->color, Color{0.1f, 0.2f, 0.5f, 1})) << "pressed tint over the artwork's colour";
    EXPECT_NEAR(e.rect->scale.x, 0.95f, 1e-4f);
    ui.input.Release(InputTime::Frame(13), ui.CentreOf(*e.rect));
    ui.RunTo(24);
    EXPECT_TRUE(Near(fill->color, Color{0.2f, 0.4f, 1.0f, 1}));
    EXPECT_NEAR(e.rect->scale.x, 1.0f, 1e-4f);
    EXPECT_EQ(clicks->count, 1);

    // Only the parent's group changes; the button itself is left alone and must find out through
    // its ancestors.
    group->interactable = false;
    ui.Tap(ui.CentreOf(*e.rect), 25);
    ui.RunTo(40);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    // The default disabled tint, 0.78 in each colour channel and 0.5 in alpha, multiplies the
    // artwork's colour just as the pressed tint did.
    EXPECT_TRUE(Near(fill->color, Color{0.2f * 0.78f, 0.4f * 0.78f, 0.78f, 0.5f}));
    EXPECT_EQ(clicks->count, 1) << "a disabled button does not click";
    EXPECT_NEAR(e.rect->scale.x, 1.0f, 1e-4f) << "nor shrink";
}

TEST(ToggleTest, ClicksFlipItAndAStrictGroupKeepsExactlyOneOn) {
    UIWorld ui;
    auto* group = GameObject::Create("Group", ui.root.object)->AddComponent<ToggleGroup>();
    CallRecorder* calls = MakeRecorder();
    // Builds a toggle with a check mark nested in its corner. The mark spans 10 to 60 of the 300
    // units across, so a tap on the toggle's centre misses it and meets the toggle itself. Without
    // a group argument the toggle stands alone.
    auto make = [&](const char* name, float y, bool on, ToggleGroup* in = nullptr) {
        Element e = ui.Add(name, {100, y, 300, 100});
        Element check = ui.Add("Check", e.object, {10, 10, 50, 50});
        auto* toggle = e.object->AddConfiguredComponent<Toggle>([&](Toggle& t) {
            t.isOn = on;
            t.graphic = Ref<Graphic>(check.object->GetComponent<Fill>());
            t.group = Ref<ToggleGroup>(in);
        });
        return std::pair{toggle, e};
    };
    auto [solo, soloElement] = make("Solo", 100, true);
    solo->onValueChanged.AddCall(calls, "TakeBool");
    ui.Tap(ui.CentreOf(*soloElement.rect), 2);
    ui.RunTo(5);
    EXPECT_FALSE(solo->isOn);
    EXPECT_FALSE(solo->graphic->enabled()) << "the check mark hides";
    // One tap must give exactly one call, carrying the new value.
    EXPECT_EQ(calls->bools, std::vector<bool>{false});

    // Made strict before its toggles exist. Both start off, so the group has to choose one itself
    // during the next frame.
    group->allowSwitchOff = false;
    auto* a = make("A", 400, false, group).first;
    auto [b, bElement] = make("B", 600, false, group);
    ui.RunTo(6);
    EXPECT_TRUE(a->isOn) << "a strict group lights its first toggle when none is on";
    // This tap moves the light from A to B; the group switches A off.
    ui.Tap(ui.CentreOf(*bElement.rect), 7);
    ui.Tap(ui.CentreOf(*bElement.rect), 11);  // the lit one cannot be clicked off
    ui.RunTo(14);
    EXPECT_FALSE(a->isOn);
    EXPECT_TRUE(b->isOn);
}

TEST(SliderTest, TappingTheTrackSetsTheValueAlongItsDirection) {
    struct Case {
        Slider::Direction direction;
        Rect track;
        Vec2 tap;  // canvas units
        float expected;
        Vec2 minimumEnd;  // a point near the track's minimum, which the fill covers
    } cases[] = {
        {Slider::Direction::LeftToRight, {100, 500, 800, 100}, {300, 550}, 2.5f, {110, 550}},
        {Slider::Direction::RightToLeft, {100, 500, 800, 100}, {300, 550}, 7.5f, {890, 550}},
        {Slider::Direction::TopToBottom, {500, 100, 100, 800}, {550, 300}, 2.5f, {550, 110}},
        {Slider::Direction::BottomToTop, {500, 100, 100, 800}, {550, 300}, 7.5f, {550, 890}},
    };
    for (const Case& c : cases) {
        // A new world for each case starts the frame count afresh, so the same frame numbers serve
        // again.
        UIWorld ui;
        Element e = ui.Add("Slider", c.track);
        Element fill = ui.Add("Fill", e.object, {0, 0, 0, 0});
        auto* slider = e.object->AddConfiguredComponent<Slider>([&](Slider& s) {
            s.direction = c.direction;
            s.maxValue = 10;
            s.fillRect = Ref<RectTransform>(fill.rect);
        });
        CallRecorder* calls = MakeRecorder();
        slider->onValueChanged.AddCall(calls, "TakeFloat");
        ui.Tap(ui.ToLayout(c.tap), 2);
        ui.RunTo(5);
        EXPECT_NEAR(slider->value, c.expected, 0.01f) << static_cast<int>(c.direction);
        // A tap may report its value only once, though it spans several frames. The next line also
        // needs the entry to exist.
        ASSERT_EQ(calls->floats.size(), 1u);
        EXPECT_NEAR(calls->floats[0], c.expected, 0.01f);
        // The fill covers the track from the minimum's end up to the value.
        const Rect filled = fill.rect->CanvasRect();
        // The longer side of the track tells which way the fill grows.
        const bool horizontal = c.track.height < c.track.width;
        const float covered = horizontal ? filled.width / c.track.width : filled.height / c.track.height;
        EXPECT_NEAR(covered, c.expected / 10, 0.01f);
        EXPECT_TRUE(filled.Contains(c.minimumEnd)) << "the fill starts at the minimum's end";
    }
}

TEST(SliderTest, DraggingTheHandleKeepsWhereItWasTakenAndWholeNumbersRound) {
    UIWorld ui;
    Element e = ui.Add("Slider", {100, 500, 800, 100});
    Element handle = ui.Add("Handle", e.object, {0, 0, 60, 100});
    // Centred on its anchor, the handle sits exactly at the point the slider computes for the
    // value.
    handle.rect->pivot = {0.5f, 0.5f};
    handle.rect->anchoredPosition = {};
    auto* slider = e.object->AddConfiguredComponent<Slider>([&](Slider& s) {
        s.handleRect = Ref<RectTransform>(handle.rect);
        s.value = 0.5f;
    });
    // Lets the slider move the handle to its starting value, x 500, before the pointer takes hold
    // of it.
    ui.RunTo(1);
    // Taken 20 units right of the handle's centre (x 500) and moved 200 units right.
    ui.input.Drag(ui.ToLayout({520, 550}), ui.ToLayout({720, 550}), InputTime::Frame(2), InputTime::Frame(6),
                  4);
    ui.RunTo(7);
    // The 20 units between pointer and handle centre are kept, so the centre ends at 700 and the
    // value is (700 - 100) / 800 = 0.75. Jumping to the pointer would give 0.775, outside the
    // tolerance.
    EXPECT_NEAR(slider->value, 0.75f, 0.01f);
    EXPECT_NEAR(handle.rect->CanvasRect().x + 30, 700, 0.5f) << "the handle sits at the value";

    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetNormalizedValue(0.33f);
    // 0.33 of the range is 3.3, rounded to 3.
    EXPECT_EQ(slider->value, 3.0f);
    slider->SetValue(42);
    EXPECT_EQ(slider->value, 10.0f) << "clamped to the range";
}

namespace {

// A vertical list 1000 units tall over 3000 units of content, with a button in it.
struct ListWorld {
    // Members initialise in the order they are declared, so the world must stay first: the
    // elements and the recorder below are built in it.
    UIWorld ui;
    Element view = ui.Add("Scroll", {0, 0, 1080, 1000});
    Element content = ui.Add("Content", view.object, {0, 0, 1080, 3000}, false);
    Element item = ui.Add("Item", content.object, {100, 100, 880, 200});
    ScrollRect* scroll;
    CallRecorder* clicks = MakeRecorder();

    explicit ListWorld(ScrollRect::MovementType movement) {
        scroll = view.object->AddConfiguredComponent<ScrollRect>([&](ScrollRect& s) {
            s.content = Ref<RectTransform>(content.rect);
            s.horizontal = false;
            s.movementType = movement;
        });
        item.object->AddComponent<Button>()->onClick.AddCall(clicks, "Count");
    }
    // Zero with the top of the content showing and negative as it moves up; 1000 - 3000 = -2000
    // shows the bottom.
    float y() const { return content.rect->anchoredPosition.y; }
    // Starts on the button, so a drag also tests that the click is dropped. Subtracting two
    // converted points leaves a pure distance, free of the layout's offset. The move takes four
    // frames and is released in the fourth.
    void Drag(float dy, uint64_t start) {
        const Vec2 from = ui.CentreOf(*item.rect);
        ui.input.Drag(from, from + (ui.ToLayout({0, dy}) - ui.ToLayout({0, 0})), InputTime::Frame(start),
                      InputTime::Frame(start + 4), 4);
    }
};

}  // namespace

TEST(ScrollRectTest, DragScrollsTheContentInsteadOfClickingAndGlidesOnAfterRelease) {
    ListWorld list(ScrollRect::MovementType::Elastic);
    list.Drag(-400, 2);
    list.ui.RunTo(5);
    // Each step is 100 units. After three of them the content has moved the full 300, so nothing
    // is lost to the drag threshold.
    EXPECT_NEAR(list.y(), -300, 0.5f) << "three of four steps in: the content follows the finger";
    list.ui.RunTo(6);
    const float released = list.y();
    EXPECT_LT(released, -400) << "released, it glides on in the same frame";
    EXPECT_EQ(list.clicks->count, 0) << "the button under the finger did not click";
    EXPECT_LT(list.scroll->velocity().y, -100);
    // Long enough for the glide to die out completely, since the velocity is compared with exactly
    // 0.
    list.ui.RunTo(300);
    EXPECT_LT(list.y(), released - 100) << "inertia carried it on";
    EXPECT_EQ(list.scroll->velocity().y, 0) << "and it came to rest";
    EXPECT_GE(list.y(), -2000 - 0.5f) << "never left past the bottom";
}

TEST(ScrollRectTest, PulledPastTheTopItSpringsBackOrStops) {
    ListWorld elastic(ScrollRect::MovementType::Elastic);
    elastic.Drag(300, 2);
    elastic.ui.RunTo(6);
    EXPECT_GT(elastic.y(), 20);
    EXPECT_LT(elastic.y(), 300) << "pulled past the edge it follows ever more stiffly";
    elastic.ui.RunTo(60);
    EXPECT_NEAR(elastic.y(), 0, 0.5f);

    ListWorld clamped(ScrollRect::MovementType::Clamped);
    clamped.Drag(300, 2);
    clamped.ui.RunTo(6);
    // Clamped movement gives no slack at all, hence the exact comparison.
    EXPECT_EQ(clamped.y(), 0);
    clamped.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(clamped.y(), -2000, 0.01f) << "0 shows the bottom";
    EXPECT_NEAR(clamped.scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // The position counts from the bottom: 0.75 leaves a quarter of the 2000 units above the view,
    // so y is -500. It takes effect at once, with no frame run between.
    clamped.scroll->SetVerticalNormalizedPosition(0.75f);
    EXPECT_NEAR(clamped.y(), -500, 0.01f);
}
