/*
 * Runs the real level select screen over the fixture catalogue and checks what a player would see
 * and tap. Each test writes records or preferences first, opens a group through the loader, steps
 * a frame and then reads the panels, buttons and scroll position back. Groups are opened one after
 * another in the same screen, because the loader reuses its panels and much of what is checked is
 * what remains from the group before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelGroupTypeEvent.h"
#include "flow/LevelSubGroupData.h"
#include "menus/LevelButton.h"
#include "menus/LevelSubGroupGrid.h"
#include "menus/LevelSubGroupGridLoader.h"
#include "menus/MenuScreensWorld.h"

namespace Kestrune {
namespace {

class LevelSelect : public testing_menus::MenuScreensWorld {
protected:
    void SetUp() override {
        MenuScreensWorld::SetUp();
        engine::GameObject* screen = Screen("UI/LevelSelect");
        ASSERT_TRUE(screen);
        loader = screen->GetComponent<LevelSubGroupGridLoader>();
        ASSERT_TRUE(loader);
        Frames(1);
    }
    void Open(const std::string& group) {
        loader->SetGrid(Group(group));
        Frames(1);
    }
    // Finds a button by its level number, counted from 1 across the panels of the group. Inactive
    // buttons are passed over, since a reused panel can hold more buttons than the open group
    // needs. Gives nullptr when no active button has the number.
    LevelButton* Button(int level) {
        for (const auto& grid : loader->Grids()) {
            for (const auto& button : grid->Buttons())
                if (button && button->gameObject()->activeSelf() && button->LevelNumber() == level)
                    return button.Get();
        }
        return nullptr;
    }
    // Counts buttons in the whole world instead of through the loader's own lists, so a second set
    // made beside the first would show up.
    int ButtonObjects() { return static_cast<int>(app->world().FindObjectsOfType<LevelButton>(true).size()); }
    float ScrollY() { return loader->contentRectTransform->anchoredPosition.y; }

    LevelSubGroupGridLoader* loader = nullptr;
};

TEST_F(LevelSelect, ButtonsShowTheirStateStarsColoursAndTheLevelPlayedLast) {
    Records("Hundred", {3, -1, 2, 0});
    // The key is the prefix plus the group's name and the value is a level number from 1, so 3
    // marks the third level, whose record is the 2 above.
    engine::PreferenceStore::Current().SetInt("LastPlayed:Hundred", 3);
    Open("Hundred");
    const LevelSubGroupData& colours = *groups->levelGroups[0].subgroups[0];

    using State = LevelButton::State;
    // Levels 2 and 4 both show no stars but differ in their record: -1 counts as completed, while
    // 0 leaves the level open as the current one. Everything after the current level is locked,
    // which level 5 checks right behind it and level 100 at the far end.
    struct Case {
        int level;
        State state;
        int stars;
        bool lastPlayed;
        engine::Color outer;
        bool innerShown;
    } cases[] = {
        {1, State::Completed, 3, false, colours.UI_OutlineColor, true},
        {2, State::Completed, 0, false, colours.UI_OutlineColor, true},  // skipped: completed, no stars
        {3, State::Completed, 2, true, colours.UI_SelectedOutlineColor, true},
        {4, State::Current, 0, false, colours.UI_SelectedBoxColor, false},
        {5, State::Locked, 0, false, colours.UI_LockedBoxColor, false},
        {100, State::Locked, 0, false, colours.UI_LockedBoxColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelButton* button = Button(c.level);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->CurrentState(), c.state);
        EXPECT_EQ(button->IsLastPlayed(), c.lastPlayed);
        int shown = 0;
        // Stars are counted by their active objects, so a star left on by an earlier state would
        // be noticed.
        for (const auto& star : button->stars) shown += star->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.stars);
        EXPECT_EQ(button->outerBoxImage->color, c.outer);
        EXPECT_EQ(button->innerBoxImage->gameObject()->activeSelf(), c.innerShown);
        EXPECT_EQ(button->button->interactable, c.state != State::Locked);
        EXPECT_EQ(button->lockIcon->activeSelf(), c.state == State::Locked);
    }
    EXPECT_EQ(Button(1)->LevelToLoad(), "H001");

    // All won: the last level is the current one; played last as well, its inner box shows the selected
    // colour.
    Records("Later", {1, 1});
    engine::PreferenceStore::Current().SetInt("LastPlayed:Later", 2);
    Open("Later");
    ASSERT_TRUE(Button(2));
    EXPECT_EQ(Button(1)->CurrentState(), State::Completed);
    EXPECT_EQ(Button(2)->CurrentState(), State::Current);
    EXPECT_TRUE(Button(2)->innerBoxImage->gameObject()->activeSelf());
    EXPECT_EQ(Button(2)->innerBoxImage->color, groups->levelGroups[1].subgroups[0]->UI_SelectedBoxColor);
}

TEST_F(LevelSelect, PanelsAndButtonsAreMadeOnceAndReusedForEveryGroup) {
    Open("Hundred");
    EXPECT_EQ(loader->ActiveGridCount(), 5);
    EXPECT_EQ(ButtonObjects(), 100);
    EXPECT_FALSE(loader->emptyMessage->activeSelf());

    Open("Later");
    EXPECT_EQ(loader->ActiveGridCount(), 1);
    // The first panel held 20 buttons for the larger group, so 18 of them have to be switched off
    // here, and the panels from the second on are hidden but stay in the list.
    EXPECT_EQ(loader->Grids()[0]->ActiveButtonCount(), 2);
    EXPECT_FALSE(loader->Grids()[1]->gameObject()->activeSelf());

    // A group without levels yet: no panel, no button, a message instead.
    Open("Empty");
    EXPECT_EQ(loader->ActiveGridCount(), 0);
    EXPECT_TRUE(loader->emptyMessage->activeSelf());
    // With no panels the content shrinks to the space kept for the ad, so no height from the group
    // before remains.
    EXPECT_EQ(loader->contentRectTransform->size().y, loader->adSpaceOffset.Value());

    Open("Hundred");
    EXPECT_EQ(ButtonObjects(), 100) << "nothing made again";
    EXPECT_EQ(static_cast<int>(loader->Grids().size()), 5);
    // Stacked top to bottom, each as tall as its rows.
    const auto* first = loader->Grids()[0]->gameObject()->GetComponent<engine::RectTransform>();
    const auto* second = loader->Grids()[1]->gameObject()->GetComponent<engine::RectTransform>();
    // Here y grows downwards, so the second panel must begin at or below the first one's lower
    // edge; the 1 subtracted leaves room for rounding.
    EXPECT_GT(second->anchoredPosition.y, first->anchoredPosition.y + first->size().y - 1);
}

TEST_F(LevelSelect, EachGroupKeepsItsScrollPosition) {
    Open("Hundred");
    const float lowest = loader->LowestScrollPosition();
    ASSERT_LT(lowest, -2000) << "a hundred levels scroll";
    // Moves the content directly, as a scroll would, then stores the place under the open group
    // before another group takes over the same content.
    loader->contentRectTransform->anchoredPosition.y = -1500;
    loader->SaveScrollPosition();

    Open("Later");
    EXPECT_EQ(ScrollY(), 0) << "a group never scrolled starts at the top";
    Open("Hundred");
    EXPECT_EQ(ScrollY(), -1500);

    // A stored place past the end (the group has since shrunk) stops at the end.
    engine::PreferenceStore::Current().SetFloat("HundredScrollRect", -1e6f);
    // Opening the group again reads the stored -1000000 and limits it to the lowest position, the
    // same value measured at the start of the test.
    Open("Hundred");
    EXPECT_EQ(ScrollY(), lowest);
}

TEST_F(LevelSelect, ATapStartsTheWipeAtOnceAndLoadsAfterThePanelsDelay) {
    // Counts how often the chosen-level event is raised, which happens at the tap and not at the
    // load.
    struct Hook : TamberHelper::Events::IGameEventListener<std::shared_ptr<LevelGroupType>> {
        int raised = 0;
        void OnEventRaised(std::shared_ptr<LevelGroupType>) override { ++raised; }
    } hook;
    auto chosen = app->resources().Load<LevelGroupTypeEvent>("Events/LevelChosen");
    chosen->RegisterListener(&hook);
    Open("Hundred");

    engine::LogCapture log;
    Button(2)->DelayedLoadLevel();  // locked: nothing
    Button(1)->DelayedLoadLevel();
    Button(1)->DelayedLoadLevel();  // a second tap while the wipe closes
    EXPECT_EQ(hook.raised, 1);
    const float delay = loader->Grids()[0]->delayedLoadLevelTime;
    // Delay and frames are matched at sixty frames a second: this stops about six frames before
    // the load is due, and the twelve frames after it end about six frames past it. A delay of 0.5
    // s, for instance, would be checked at frames 24 and 36.
    Frames(static_cast<int>(delay * 60) - 6);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Levels/Hundred/H001"));
    Frames(12);
    // The fixture's levels have no maps: the load itself reports it, once.
    int loads = 0;
    // Three taps were made, but only the first one on the open level may lead to a load, so the
    // message has to appear exactly once.
    for (const auto& entry : log.Entries())
        loads += entry.message.find("Level Not Found!") != std::string::npos;
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Levels/Hundred/H001"));
    // The hook lives on this function's stack and the event keeps a pointer to it, so it must be
    // taken off before the test returns.
    chosen->UnregisterListener(&hook);
}

}  // namespace
}  // namespace Kestrune
