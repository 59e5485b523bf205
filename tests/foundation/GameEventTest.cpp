/*
 * Checks the order in which a game event calls its listeners, how registration follows a
 * component's enabled state, and how a response wired up in data passes an event on. Recorder
 * components write each call to one shared list, which is compared with the expected order.
 * Listeners are called from the last registered to the first, also when the list changes during a
 * raise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/ui/Text.h"
#include "foundation/IntEvent.h"
#include "foundation/VoidEvent.h"
#include "support/TestApp.h"

namespace {

using engine::GameObject;
using TamberHelper::Events::IntEvent;
using TamberHelper::Events::IntResponse;

// Shared by the tests in this file, so those that compare it clear it just before raising.
std::vector<std::string> g_calls;

class Recorder : public TamberHelper::Events::BaseGameEventListener<int, IntEvent, IntResponse> {
public:
    std::function<void(Recorder&)> onRaised;
    void OnEventRaised(int item) override {
        // Recorded before the callback runs, so a listener that disables itself in the callback
        // still shows up for that raise.
        g_calls.push_back(gameObject()->Name() + ":" + std::to_string(item));
        if (onRaised) onRaised(*this);
    }
};

struct Fixture {
    engine::Application app;
    std::shared_ptr<IntEvent> event = std::make_shared<IntEvent>();

    Recorder* Listen(const std::string& name, bool enabled = true) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(enabled);
        // The event is assigned in the configuring callback because an enabled listener registers
        // itself and needs the event by then.
        return go->AddConfiguredComponent<Recorder>([this](Recorder& r) { r.gameEvent = event; });
    }
};

TEST(GameEvent, LastRegisteredIsCalledFirst) {
    Fixture f;
    f.Listen("A");
    f.Listen("B");
    f.Listen("C");
    g_calls.clear();
    f.event->Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:1", "B:1", "A:1"}));
}

TEST(GameEvent, ListenersChangingDuringARaise) {
    Fixture f;
    f.Listen("A");
    Recorder* b = f.Listen("B");
    Recorder* late = f.Listen("Late", false);
    f.Listen("C");
    // B disables itself and wakes Late; everyone else is still called once, Late only next time.
    b->onRaised = [late](Recorder& self) {
        self.SetEnabled(false);
        late->gameObject()->SetActive(true);
    };
    g_calls.clear();
    f.event->Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:1", "B:1", "A:1"}));
    g_calls.clear();
    f.event->Raise(2);
    // Late registered during the first raise and is now the newest entry, so it comes first; B is
    // disabled and no longer called.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Late:2", "C:2", "A:2"}));
}

TEST(GameEvent, RegistrationFollowsTheEnabledState) {
    Fixture f;
    Recorder* a = f.Listen("A");
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // Two rounds of off and on must leave one entry; a missed removal would leave more.
    EXPECT_EQ(f.event->eventListeners.size(), 1u);
    f.event->RegisterListener(a);
    EXPECT_EQ(f.event->eventListeners.size(), 1u);
    f.event->UnregisterListener(nullptr);  // not registered: nothing happens
    GameObject::Destroy(a->gameObject());
    // Destruction is carried out as the frame is stepped, so the list is checked only afterwards.
    f.app.StepFrame();
    EXPECT_TRUE(f.event->eventListeners.empty());
    f.event->Raise(3);  // no listeners: nothing to do
}

TEST(GameEvent, WiredResponseRunsWithFixedArgumentsAndRaisesOtherEvents) {
    engine::Application app(testing_support::FixtureConfig());
    auto relay = app.resources().Load<engine::Template>("Foundation/Relay");
    ASSERT_TRUE(relay);
    GameObject* go = engine::Instantiate(*relay);
    ASSERT_TRUE(go);
    auto numbers = app.resources().Load<IntEvent>("Foundation/Numbers");
    auto ping = app.resources().Load<TamberHelper::Events::VoidEvent>("Foundation/Ping");
    ASSERT_TRUE(numbers && ping);

    int pings = 0;
    struct Counter : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
        int* n;
        void OnEventRaised(TamberHelper::Events::Void) override { ++*n; }
    } counter;
    counter.n = &pings;
    ping->RegisterListener(&counter);

    numbers->Raise(5);
    // The wired response passes its own fixed argument, so the label does not depend on the 5 that
    // was raised.
    EXPECT_EQ(go->Find("Label")->GetComponent<engine::Text>()->text, "got one");
    EXPECT_EQ(pings, 1);
    // The counter is a local registered by address, so it is removed before it goes out of scope.
    ping->UnregisterListener(&counter);
}

}  // namespace
