/*
 * Checks a shared set that lists the enabled things, and two components that work on it: a
 * disabler that switches things off and a monitor that writes their number into a text. Things
 * join and leave the set by being enabled, disabled or destroyed. Frames are stepped by hand
 * wherever a result shows up on the next one, such as a destroy or a new text.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/ui/Text.h"
#include "foundation/Thing.h"
#include "foundation/ThingDisabler.h"
#include "foundation/ThingMonitor.h"
#include "support/TestApp.h"

namespace {

using engine::GameObject;
using TamberHelper::Sets::Thing;
using TamberHelper::Sets::ThingRuntimeSet;

// The set is handed over in the configure callback, before the component wakes, so that its first
// enable already finds a set to join.
Thing* MakeThing(const std::shared_ptr<ThingRuntimeSet>& set, const std::string& name) {
    return GameObject::Create(name)->AddConfiguredComponent<Thing>([&](Thing& t) { t.RuntimeSet = set; });
}

TEST(RuntimeSet, HoldsExactlyTheEnabledItems) {
    engine::Application app;
    auto set = std::make_shared<ThingRuntimeSet>();
    Thing* a = MakeThing(set, "a");
    Thing* b = MakeThing(set, "b");
    Thing* c = MakeThing(set, "c");
    EXPECT_EQ(set->Items, (std::vector<Thing*>{a, b, c}));

    set->Add(a);  // twice: still once
    b->SetEnabled(false);
    set->Remove(b);  // not registered: nothing changes
    EXPECT_EQ(set->Items, (std::vector<Thing*>{a, c}));
    // Enabling again appends: b was in the middle and now comes last.
    b->SetEnabled(true);
    EXPECT_EQ(set->Items, (std::vector<Thing*>{a, c, b}));

    // Destroyed objects leave before the next frame's users look.
    GameObject::Destroy(c->gameObject());
    // Destroy waits for the frame step, so c is still counted here.
    EXPECT_EQ(set->Items.size(), 3u);
    app.StepFrame();
    EXPECT_EQ(set->Items, (std::vector<Thing*>{a, b}));
}

TEST(RuntimeSet, DisablerAndMonitor) {
    engine::Application app;
    auto set = std::make_shared<ThingRuntimeSet>();

    GameObject* ui = GameObject::Create("ui");
    // Kept inactive until both components have their set; activating then writes the first text
    // without a frame.
    ui->SetActive(false);
    auto* label = ui->AddComponent<engine::Text>();
    auto* monitor = ui->AddComponent<TamberHelper::Sets::ThingMonitor>();
    monitor->Set = set;
    monitor->Text = engine::Ref<engine::Text>(label);
    auto* disabler = ui->AddComponent<TamberHelper::Sets::ThingDisabler>();
    disabler->Set = set;
    ui->SetActive(true);
    EXPECT_EQ(label->text, "There are 0 things.");

    for (int i = 0; i < 5; ++i) MakeThing(set, "t" + std::to_string(i));
    app.StepFrame();
    EXPECT_EQ(label->text, "There are 5 things.");
    EXPECT_EQ(monitor->previousCount, 5);

    disabler->DisableRandom();
    app.StepFrame();
    EXPECT_EQ(label->text, "There are 4 things.");

    disabler->DisableAll();
    EXPECT_TRUE(set->Items.empty());
    app.StepFrame();
    EXPECT_EQ(label->text, "There are 0 things.");
}

}  // namespace
