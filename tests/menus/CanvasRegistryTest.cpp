/*
 * Checks which registered screen counts as topmost, and how items tied to a screen are updated
 * frame by frame. In the first half, screens join one shared set as they are made, so the order of
 * creation is the order of registration, and the tests read the top screen back after switching
 * canvases or objects off. In the second half, items that count their updates join the base
 * world's visible set, and stepping frames shows which of them had a turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "menus/MenusWorld.h"
#include "menus/UICanvasRuntimeItem.h"
#include "menus/UICanvasRuntimeSet.h"
#include "menus/UIVisibleCanvasUpdateRuntimeItem.h"

namespace Kestrune {
namespace {

using engine::Canvas;
using engine::GameObject;

class CanvasRegistry : public testing_menus::MenusWorld {
protected:
    // A screen with its registry item; registered as it is created.
    Canvas* Screen(const char* name, int sortOrder) {
        Canvas* canvas = MakeCanvas(name, sortOrder);
        // The set is assigned inside the configuring callback, so it is in place when the item
        // registers.
        canvas->gameObject()->AddConfiguredComponent<UICanvasRuntimeItem>(
            [this](UICanvasRuntimeItem& item) { item.RuntimeSet = screens; });
        return canvas;
    }

    std::shared_ptr<UICanvasRuntimeSet> screens = std::make_shared<UICanvasRuntimeSet>();
};

TEST_F(CanvasRegistry, TheHighestEnabledSortOrderIsOnTopAndTiesGoToTheLaterScreen) {
    struct Case {
        const char* what;
        int first, second;  // sort orders, in registration order
        int expectedTop;    // 0: first, 1: second
    };
    const Case cases[] = {
        {"higher registered second", 5, 10, 1},
        {"higher registered first", 10, 5, 0},
        {"equal orders", 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens->Items.clear();
        // A braced list is evaluated from left to right, so A is registered before B. The case
        // with equal orders depends on this.
        Canvas* made[] = {Screen("A", c.first), Screen("B", c.second)};
        EXPECT_EQ(screens->GetTopSortedCanvas(), made[c.expectedTop]);
        // Both screens go before the next case, which would otherwise share the world with
        // leftover canvases.
        for (Canvas* m : made) GameObject::Destroy(m->gameObject());
        Frames(1);
    }
}

TEST_F(CanvasRegistry, SwitchedOffCanvasesStayListedButNeverCountAsTop) {
    Canvas* menu = Screen("Menu", 5);
    Canvas* popup = Screen("Popup", 10);
    EXPECT_EQ(screens->GetTopSortedCanvas(), popup);

    popup->SetEnabled(false);
    EXPECT_EQ(screens->Items.size(), 2u) << "a switched-off canvas keeps its registration";
    EXPECT_EQ(screens->GetTopSortedCanvas(), menu);

    menu->SetEnabled(false);
    EXPECT_EQ(screens->GetTopSortedCanvas(), nullptr) << "all off: no top screen";

    popup->SetEnabled(true);
    EXPECT_EQ(screens->GetTopSortedCanvas(), popup);

    // Switching the object off, unlike the canvas, removes its item. The one entry left is the
    // menu, still switched off, so there is no top screen although the set is not empty.
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(screens->Items.size(), 1u) << "a hidden object takes its item out of the set";
    EXPECT_EQ(screens->GetTopSortedCanvas(), nullptr);
}

TEST_F(CanvasRegistry, AnItemWithoutACanvasSaysSoAndIsSkipped) {
    // The capture opens before the stray object is made, because the warning is expected without a
    // frame being stepped.
    engine::LogCapture log;
    Canvas* menu = Screen("Menu", 0);
    GameObject::Create("Stray")->AddConfiguredComponent<UICanvasRuntimeItem>(
        [this](UICanvasRuntimeItem& item) { item.RuntimeSet = screens; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Stray': no Canvas"));
    EXPECT_EQ(screens->GetTopSortedCanvas(), menu);
}

// Counts its updates; optionally switches another item off from inside one.
class CountingItem : public UIVisibleCanvasUpdateRuntimeItem {
public:
    int updates = 0;
    GameObject* hideOnUpdate = nullptr;
    void UpdateRuntimeItem() override {
        ++updates;
        // This changes the set in the middle of its own walk.
        if (hideOnUpdate) hideOnUpdate->SetActive(false);
    }
};

class VisibleUpdates : public testing_menus::MenusWorld {
protected:
    CountingItem* Item(const char* name, Canvas* canvas) {
        return GameObject::Create(name)->AddConfiguredComponent<CountingItem>([&](CountingItem& item) {
            item.RuntimeSet = visibleSet;
            item.canvas = canvas;
        });
    }
};

TEST_F(VisibleUpdates, AnItemOnAHiddenScreenWaitsAndResumesWhenItsCanvasReturns) {
    Canvas* shown = MakeCanvas("Shown");
    Canvas* hidden = MakeCanvas("Hidden");
    hidden->SetEnabled(false);
    CountingItem* visibleItem = Item("Visible", shown);
    CountingItem* hiddenItem = Item("OnHidden", hidden);

    Frames(5);
    EXPECT_EQ(visibleItem->updates, 5);
    EXPECT_EQ(hiddenItem->updates, 0);

    hidden->SetEnabled(true);
    Frames(3);
    // Three and not eight: the five frames missed while the screen was off are not made up later.
    EXPECT_EQ(hiddenItem->updates, 3);

    hiddenItem->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(hiddenItem->updates, 3) << "a disabled item has left the set";
}

// Registered as First, Second, Third, the walk starts at Third, which removes Second. First must
// still get its turn although the list became shorter during the walk.
TEST_F(VisibleUpdates, TheWalkRunsFromTheLastRegisteredAndSurvivesItemsLeavingOnTheWay) {
    Canvas* screen = MakeCanvas("Screen");
    CountingItem* first = Item("First", screen);
    CountingItem* second = Item("Second", screen);
    CountingItem* third = Item("Third", screen);
    // The last registered runs first and hides the one before it.
    third->hideOnUpdate = second->gameObject();

    Frames(1);
    EXPECT_EQ(third->updates, 1);
    EXPECT_EQ(second->updates, 0) << "hidden before its turn";
    EXPECT_EQ(first->updates, 1) << "the walk goes on past the departed item";
}

}  // namespace
}  // namespace Kestrune
