/*
 * Checks at which point of a frame a routine resumes and what ends it. Runner's routines and its
 * LateUpdate append to one log, so the order of entries shows the order of steps inside a frame.
 * The tests start a routine, step a headless application by hand, then compare the log or the
 * number of live routines in the world. The Application is created first, because the game objects
 * and their routines live in its world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;
using engine::Routine;

class Runner : public engine::Behaviour {
public:
    std::vector<std::string> log;

    void LateUpdate() override { log.push_back("late@" + std::to_string(engine::Time::FrameCount())); }

    // The body runs up to its first co_await before the next frame begins, so "start" carries the
    // frame in which StartRoutine was called.
    Routine Seconds(float s) {
        log.push_back("start@" + std::to_string(engine::Time::FrameCount()));
        co_await engine::WaitForSeconds(s);
        log.push_back("after@" + std::to_string(engine::Time::FrameCount()));
    }
    Routine EndOfFrame() {
        co_await engine::EndOfFrame();
        log.push_back("end@" + std::to_string(engine::Time::FrameCount()));
        co_await engine::NextFrame();
        log.push_back("next@" + std::to_string(engine::Time::FrameCount()));
    }
    Routine Child() {
        co_await engine::NextFrame();
        log.push_back("child@" + std::to_string(engine::Time::FrameCount()));
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent@" + std::to_string(engine::Time::FrameCount()));
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await engine::NextFrame();
        }
    }
};

TEST(Routine, WaitsGameSecondsAtTheHeadlessFrameRate) {
    engine::Application app;  // 60 frames per game second
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    app.StepFrame();  // frame 1
    // Drops "late@1", so that index 0 below is the routine's own first entry.
    r->log.clear();
    r->StartRoutine(r->Seconds(0.1f));
    app.RunFrames(7);  // frames 2 to 8; 0.1 s after frame 1 is frame 7
    // One start, seven late entries for frames 2 to 8 and one after make 9. It is an ASSERT
    // because the indexing below would run past the end of a shorter log.
    ASSERT_EQ(r->log.size(), 9u);
    EXPECT_EQ(r->log[0], "start@1");
    EXPECT_EQ(r->log[5], "late@6");
    EXPECT_EQ(r->log[6], "after@7");  // resumed after Update, before LateUpdate
    EXPECT_EQ(r->log[7], "late@7");
}

TEST(Routine, ScaledTimeStopsTimedWaits) {
    engine::Application app;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Seconds(0.05f));  // three frames of game time
    // At scale 0 the 30 frames still count but add no game time. The wait then needs three frames
    // at scale 1, so it ends in frame 30 + 3 = 33.
    engine::Time::SetTimeScale(0.0f);
    app.RunFrames(30);
    engine::Time::SetTimeScale(1.0f);
    app.RunFrames(4);
    std::vector<std::string> after;
    // LateUpdate logs during the stopped frames too, so only entries that begin with "after" are
    // kept.
    std::copy_if(r->log.begin(), r->log.end(), std::back_inserter(after),
                 [](const std::string& s) { return s.rfind("after", 0) == 0; });
    EXPECT_EQ(after, std::vector<std::string>{"after@33"});
}

TEST(Routine, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    engine::Application app;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->EndOfFrame());
    app.StepFrame();
    app.StepFrame();
    // A NextFrame awaited at the end of frame 1 resumes in frame 2, ahead of that frame's
    // LateUpdate.
    EXPECT_EQ(r->log, (std::vector<std::string>{"late@1", "end@1", "next@2", "late@2"}));
}

TEST(Routine, AwaitingAnotherRoutineRunsItToItsEnd) {
    engine::Application app;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Parent());
    app.StepFrame();
    app.StepFrame();
    // Started before frame 1, so frame 1 is already its next frame.
    EXPECT_EQ(r->log, (std::vector<std::string>{"child@1", "parent@1", "late@1", "late@2"}));
}

TEST(Routine, StopsWhenItsBehaviourIsDisabledOrDestroyed) {
    engine::Application app;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Forever());
    app.StepFrame();
    EXPECT_EQ(app.world().routines().Count(), 1u);
    r->SetEnabled(false);
    // The count drops at once, with no frame stepped in between.
    EXPECT_EQ(app.world().routines().Count(), 0u);
    r->SetEnabled(true);  // a stopped routine does not come back

    engine::RoutineId id = r->StartRoutine(r->Forever());
    EXPECT_NE(id, 0u);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(app.world().routines().Count(), 0u);
    r->gameObject()->SetActive(true);

    r->StartRoutine(r->Forever());
    GameObject::Destroy(r->gameObject());
    // Destruction is checked only after a further frame, unlike disabling and deactivating above.
    app.StepFrame();
    EXPECT_EQ(app.world().routines().Count(), 0u);
}

TEST(Routine, StopRoutineEndsOneAndLeavesTheOthers) {
    engine::Application app;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    engine::RoutineId a = r->StartRoutine(r->Forever());
    r->StartRoutine(r->Forever());
    // The id picks out one of two routines that run the same body on the same behaviour.
    r->StopRoutine(a);
    EXPECT_EQ(app.world().routines().Count(), 1u);
    r->StopAllRoutines();
    EXPECT_EQ(app.world().routines().Count(), 0u);
}

}  // namespace
