/*
 * Drives an Application frame by frame with posted events and checks what a probe component hears,
 * counts and misses. Losing focus, being hidden or going to the background stops game time while
 * Update keeps running; quitting ends the frames. The fixture runs ten frames before each of its
 * tests, so they compare against counts taken at their own start. The last test checks the table
 * that turns SDL events into application events, without an application.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/sdl/SdlApplicationEvents.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

using E = ApplicationEvent;

// Counts its frames and writes down the application events it hears; its
// routine ticks every 0.1 game seconds.
class PauseProbe : public Behaviour {
public:
    std::vector<std::string> heard;
    int fixedUpdates = 0;
    int updates = 0;
    int ticks = 0;

    void Start() override { StartRoutine(Tick()); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }

private:
    Routine Tick() {
        for (;;) {
            // The wait counts game time, so ticks stop with it in a pause although frames go on.
            co_await WaitForSeconds(0.1f);
            ++ticks;
        }
    }
};

class ApplicationEventsTest : public ::testing::Test {
protected:
    ApplicationEventsTest() {
        ApplicationConfig config;
        config.headlessFrameTime = 0.02f;  // one fixed step a frame
        app = std::make_unique<Application>(config);
        probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
        // Ten frames of 0.02 s make 0.2 s of game time, enough for the probe's 0.1 s routine to
        // have ticked before a test begins.
        app->RunFrames(10);
    }

    std::unique_ptr<Application> app;
    // A plain pointer into the world of app, good for as long as app and the probe's object live.
    PauseProbe* probe = nullptr;
};

TEST_F(ApplicationEventsTest, PausedGameTimeStandsStillAndResumesWithoutAJump) {
    const double gameTime = Time::GameTime();
    // Taken before the pause, since the counters already hold the ten frames of the fixture.
    const int fixed = probe->fixedUpdates, ticks = probe->ticks, updates = probe->updates;
    ASSERT_GT(ticks, 0);

    app->PostEvent(E::FocusLost);
    for (int i = 0; i < 30; ++i) app->StepFrame();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"pause"});
    EXPECT_TRUE(app->Paused());
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(probe->fixedUpdates, fixed);
    EXPECT_EQ(probe->ticks, ticks);
    EXPECT_EQ(probe->updates, updates + 30);  // frames still run, with no game time in them

    // A phone kept the app asleep for ten minutes: the first frame back is an ordinary one.
    app->PostEvent(E::FocusGained);
    // The 600 seconds handed in are the time asleep. The frame that resumes must not pass them on:
    // it takes the configured 0.02 s and does one fixed step, not 30000.
    app->StepFrame(600.0f);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    EXPECT_NEAR(Time::GameTime(), gameTime + 0.02, 1e-6);
    EXPECT_EQ(probe->fixedUpdates, fixed + 1);
    app->RunFrames(10);
    EXPECT_GT(probe->ticks, ticks);
}

TEST_F(ApplicationEventsTest, HiddenWindowDrawsNothingUntilShown) {
    auto* render = app->GetSystem<RenderSystem>();
    ASSERT_TRUE(render);
    const uint64_t drawn = render->framesDrawn();
    // No explicit focus loss is posted: being minimised is enough to stop the drawing.
    app->PostEvent(E::Minimized);
    app->RunFrames(5);
    EXPECT_TRUE(app->Invisible());
    EXPECT_EQ(render->framesDrawn(), drawn);

    app->PostEvent(E::Restored);
    app->StepFrame();
    EXPECT_FALSE(app->Paused());
    EXPECT_EQ(render->framesDrawn(), drawn + 1);
}

// Causes of a pause are kept apart: the game resumes only when every one is undone.
struct PauseCase {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores but
    // no spaces.
    const char* name;
    std::vector<E> events;
    // The calls the probe hears, in order: one for each change of the folded state, not one for
    // each event.
    std::vector<std::string> heard;
    bool paused;
    bool invisible;
};

class PauseCauses : public ApplicationEventsTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseCauses, FoldIntoOnePauseState) {
    const PauseCase& c = GetParam();
    for (E e : c.events) {
        app->PostEvent(e);
        // A frame after each event lets it take effect by itself, before the next one is posted.
        app->StepFrame();
    }
    EXPECT_EQ(probe->heard, c.heard);
    EXPECT_EQ(app->Paused(), c.paused);
    EXPECT_EQ(app->Invisible(), c.invisible);
}

// In the first case FocusLost pauses, Minimized adds a second cause without a second call, and
// FocusGained undoes the first alone, so the game stays paused and invisible. In the second,
// Restored makes the window visible again while the lost focus still holds the pause. Undoing a
// cause that was not there, as in the last case, is silent.
INSTANTIATE_TEST_SUITE_P(
    Events, PauseCauses,
    ::testing::Values(
        PauseCase{"GainingFocusWhileMinimisedStaysPaused",
                  {E::FocusLost, E::Minimized, E::FocusGained},
                  {"pause"},
                  true,
                  true},
        PauseCase{"RestoredWithoutFocusStaysPausedButDraws",
                  {E::Minimized, E::FocusLost, E::Restored},
                  {"pause"},
                  true,
                  false},
        PauseCase{"BackgroundAndBack",
                  {E::WillEnterBackground, E::DidEnterForeground},
                  {"pause", "resume"},
                  false,
                  false},
        PauseCase{
            "HiddenThenShown", {E::Hidden, E::Shown, E::Hidden}, {"pause", "resume", "pause"}, true, true},
        PauseCase{
            "FocusGainedWithoutALossIsNoEvent", {E::FocusGained, E::Shown, E::Restored}, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationEventsTest, QuitIsHeardOnceAndEndsTheFrames) {
    const int updates = probe->updates;
    app->PostEvent(E::Terminating);
    app->StepFrame();
    // A second request after the system's own must not be heard again.
    app->Quit();
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_EQ(probe->heard, std::vector<std::string>{"quit"});
    EXPECT_EQ(probe->updates, updates);  // the system asked at the frame's start: no frame ran
}

TEST(ApplicationQuit, AskedBetweenFramesIsHeardAtOnceAndAskedInAFrameWhenItEnds) {
    Application app;
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    app.StepFrame();
    app.Quit();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"quit"});

    Application inFrame;
    struct Quitter : Behaviour {
        std::vector<std::string>* heard = nullptr;
        void Update() override {
            Application::Current()->Quit();
            // Written after Quit returns. Had Quit told the components at once, "quit" would stand
            // before "asked".
            heard->push_back("asked");
        }
        void OnApplicationQuit() override { heard->push_back("quit"); }
    };
    std::vector<std::string> heard;
    GameObject::Create("Quitter")->AddComponent<Quitter>()->heard = &heard;
    // Nothing else here asks to quit, so Run returns because Quitter was updated; the objects must
    // therefore be created after inFrame, to land in its world.
    EXPECT_EQ(inFrame.Run(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"asked", "quit"}));
}

TEST(ApplicationEventsFromSdl, WindowAndPhoneEventsMapAndInputDoesNot) {
    auto window = [](Uint8 event) {
        SDL_Event e{};
        // SDL_Event is a union: type says which member is valid, so it is set along with the
        // window part.
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    auto plain = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // An empty optional means that the event is no business of the application's: a resize is a
    // window event, yet changes neither pause nor quit.
    const std::vector<std::pair<SDL_Event, std::optional<E>>> cases = {
        {window(SDL_WINDOWEVENT_FOCUS_LOST), E::FocusLost},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), E::FocusGained},
        {window(SDL_WINDOWEVENT_MINIMIZED), E::Minimized},
        {window(SDL_WINDOWEVENT_RESTORED), E::Restored},
        {window(SDL_WINDOWEVENT_HIDDEN), E::Hidden},
        {window(SDL_WINDOWEVENT_SHOWN), E::Shown},
        {window(SDL_WINDOWEVENT_RESIZED), std::nullopt},
        {plain(SDL_APP_WILLENTERBACKGROUND), E::WillEnterBackground},
        {plain(SDL_APP_DIDENTERFOREGROUND), E::DidEnterForeground},
        {plain(SDL_QUIT), E::QuitRequested},
        {plain(SDL_APP_TERMINATING), E::Terminating},
        {plain(SDL_MOUSEBUTTONUP), std::nullopt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(ApplicationEventFromSdl(cases[i].first), cases[i].second) << "case " << i;
    }
}

}  // namespace
}  // namespace engine
