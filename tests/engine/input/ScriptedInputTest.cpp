/*
 * Schedules pointer and key events on a ScriptedInputSystem, steps a headless application and
 * checks what the static Input calls report after each frame. Events are given by frame number or
 * game time and take effect while that frame is stepped, so a test queues them first and then runs
 * the frames. Run collects the primary pointer's state as one PointerFrame per frame, to be
 * compared as a whole list. Key and cancel tests step the application themselves, because
 * PointerFrame does not carry those states.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// What the primary pointer looked like to behaviours in one frame.
struct PointerFrame {
    bool down, held, up;
    Vec2 position;
    int touches;

    bool operator==(const PointerFrame&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// PointerFrame. Without it a failed comparison would print raw bytes.
void PrintTo(const PointerFrame& f, std::ostream* os) {
    *os << "{down " << f.down << ", held " << f.held << ", up " << f.up << ", at (" << f.position.x << ", "
        << f.position.y << "), touches " << f.touches << "}";
}

class ScriptedInputTest : public ::testing::Test {
protected:
    // The input system is looked up in the application, which keeps ownership of it. The pointer
    // would be null if no such system were registered, which the first test asserts against.
    ScriptedInputTest() : app(ApplicationConfig{}), input(app.GetSystem<ScriptedInputSystem>()) {}

    // Steps `count` frames and reads the pointer after each.
    std::vector<PointerFrame> Run(int count) {
        // Entry i of the first run is frame i + 1, because the fixture builds a new Application
        // for each test.
        std::vector<PointerFrame> out;
        for (int i = 0; i < count; ++i) {
            app.StepFrame();
            out.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                           Input::mousePosition(), Input::touchCount()});
        }
        return out;
    }

    // Must stay declared before input: members are initialised in declaration order, and input's
    // initialiser calls into app.
    Application app;
    ScriptedInputSystem* input;
};

TEST_F(ScriptedInputTest, PressHoldReleaseByFrame) {
    ASSERT_NE(input, nullptr);
    input->Press(InputTime::Frame(2), {100, 200});
    input->Move(InputTime::Frame(3), {150, 250});
    input->Release(InputTime::Frame(5), {160, 260});

    std::vector<PointerFrame> expected = {
        {false, false, false, {0, 0}, 0},      // 1: nothing yet
        {true, true, false, {100, 200}, 1},    // 2: down and held in the same frame
        {false, true, false, {150, 250}, 1},   // 3: dragged
        {false, true, false, {150, 250}, 1},   // 4: held still
        {false, false, true, {160, 260}, 1},   // 5: up; the ended touch is still reported
        {false, false, false, {160, 260}, 0},  // 6: gone
    };
    EXPECT_EQ(Run(6), expected);
    // Nothing is left in the queue once the last scheduled frame has passed.
    EXPECT_EQ(input->PendingCount(), 0u);
}

TEST_F(ScriptedInputTest, ByGameTimeAtSixtyFramesPerSecond) {
    input->Press(InputTime::Seconds(0.05), {10, 10});   // frame 3 ends at 0.05 s
    input->Release(InputTime::Seconds(0.1), {10, 10});  // frame 6
    auto frames = Run(7);
    // At 60 frames per second 0.05 s is 3 frames and 0.1 s is 6, which are indexes 2 and 5.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(frames[i].down, i == 2) << "frame " << i + 1;
        EXPECT_EQ(frames[i].up, i == 5) << "frame " << i + 1;
    }
}

TEST_F(ScriptedInputTest, PressAndReleaseInOneFrameAreSpreadOverTwo) {
    // A quick tap within one frame must not vanish: the aim sees it down, then up.
    input->Press(InputTime::Frame(1), {5, 5});
    // This release is put off to frame 2 and keeps its own position, (7, 7), rather than that of
    // the press.
    input->Release(InputTime::Frame(1), {7, 7});
    auto frames = Run(3);
    EXPECT_EQ(frames[0], (PointerFrame{true, true, false, {5, 5}, 1}));
    EXPECT_EQ(frames[1], (PointerFrame{false, false, true, {7, 7}, 1}));
    EXPECT_EQ(frames[2], (PointerFrame{false, false, false, {7, 7}, 0}));
}

TEST_F(ScriptedInputTest, EventsScheduledOutOfOrderArriveInTimeOrder) {
    // The release is queued before the press it belongs to; the scheduled frame decides, not the
    // order of the calls.
    input->Release(InputTime::Frame(3), {2, 2});
    input->Press(InputTime::Frame(2), {1, 1});
    auto frames = Run(4);
    EXPECT_TRUE(frames[1].down);
    EXPECT_TRUE(frames[2].up);
    EXPECT_FALSE(frames[3].held);
}

TEST_F(ScriptedInputTest, MultiTouchOffIgnoresTheSecondFinger) {
    // The setting has to be in place before the frame in which the second finger lands.
    Input::SetMultiTouchEnabled(false);
    input->Press(InputTime::Frame(1), {10, 10}, 0);
    input->Press(InputTime::Frame(2), {90, 90}, 1);
    input->Move(InputTime::Frame(3), {95, 95}, 1);
    input->Release(InputTime::Frame(4), {95, 95}, 1);
    input->Release(InputTime::Frame(5), {20, 20}, 0);
    std::vector<PointerFrame> expected = {
        {true, true, false, {10, 10}, 1},
        {false, true, false, {10, 10}, 1},  // second finger down: not a touch, does not move the pointer
        {false, true, false, {10, 10}, 1},
        {false, true, false, {10, 10}, 1},  // its lift is no release of the pointer
        {false, false, true, {20, 20}, 1},
    };
    EXPECT_EQ(Run(5), expected);
}

// Multi-touch is left as a new application has it, which is on. The lifted second finger still
// counts in frame 3, in its Ended phase, so the count stays at 2 there.
TEST_F(ScriptedInputTest, MultiTouchOnCountsEveryFingerButOnlyTheFirstIsThePointer) {
    input->Press(InputTime::Frame(1), {10, 10}, 0);
    input->Press(InputTime::Frame(2), {90, 90}, 1);
    input->Release(InputTime::Frame(3), {90, 90}, 1);
    auto frames = Run(3);
    EXPECT_EQ(frames[1], (PointerFrame{false, true, false, {10, 10}, 2}));
    EXPECT_EQ(frames[2], (PointerFrame{false, true, false, {10, 10}, 2}));
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(ScriptedInputTest, FingerLiftedAndAnotherDownInOneFrameWithMultiTouchOff) {
    Input::SetMultiTouchEnabled(false);
    input->Press(InputTime::Frame(1), {10, 10}, 0);
    input->Release(InputTime::Frame(3), {10, 10}, 0);
    // Finger 1 lands in the same frame in which finger 0 lifts. Frame 3 reports only the lift, and
    // the press is held back to frame 4.
    input->Press(InputTime::Frame(3), {50, 50}, 1);
    auto frames = Run(4);
    EXPECT_TRUE(frames[2].up);
    // The new finger is the pointer from the next frame on, not ignored.
    EXPECT_EQ(frames[3], (PointerFrame{true, true, false, {50, 50}, 1}));
}

TEST_F(ScriptedInputTest, DragEndsWhereItWasAimed) {
    // Four steps between frames 1 and 5 move the pointer a quarter of the way per frame. Frame 3
    // is therefore two quarters along, at (50, 25), and the release in frame 5 lands exactly on
    // the target.
    input->Drag({0, 0}, {100, 50}, InputTime::Frame(1), InputTime::Frame(5), 4);
    auto frames = Run(6);
    EXPECT_TRUE(frames[0].down);
    EXPECT_EQ(frames[2].position, (Vec2{50, 25}));
    EXPECT_TRUE(frames[4].up);
    EXPECT_EQ(frames[4].position, (Vec2{100, 50}));
    EXPECT_FALSE(frames[5].held);
}

TEST_F(ScriptedInputTest, BackKeyDownOnceHeldUntilReleased) {
    input->KeyDown(InputTime::Frame(2), Key::Escape);
    input->KeyUp(InputTime::Frame(4), Key::Escape);
    for (int frame = 1; frame <= 5; ++frame) {
        app.StepFrame();
        EXPECT_EQ(Input::GetKeyDown(Key::Escape), frame == 2) << "frame " << frame;
        // The key no longer counts as held in the frame that reports its release.
        EXPECT_EQ(Input::GetKey(Key::Escape), frame == 2 || frame == 3) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyUp(Key::Escape), frame == 4) << "frame " << frame;
    }
}

TEST_F(ScriptedInputTest, PointerOverUIAsksTheHook) {
    EXPECT_FALSE(Input::IsPointerOverUI());
    std::vector<int> asked;
    input->SetPointerOverUIQuery([&](int pointer) {
        asked.push_back(pointer);
        return pointer == 0;
    });
    // With no argument the hook is asked about pointer -1, which this hook does not claim. The
    // call before the hook was set answered false and is not in the list.
    EXPECT_FALSE(Input::IsPointerOverUI());
    EXPECT_TRUE(Input::IsPointerOverUI(0));
    EXPECT_EQ(asked, (std::vector<int>{-1, 0}));
}

TEST_F(ScriptedInputTest, PauseCancelsTheFingerAndItsLaterLiftIsIgnored) {
    input->Press(InputTime::Frame(1), {10, 10});
    input->KeyDown(InputTime::Frame(1), Key::Escape);
    input->Release(InputTime::Frame(5), {30, 30});
    app.StepFrame();
    ASSERT_TRUE(Input::GetMouseButtonDown(0));
    // The event is only posted here; its effect shows in the next stepped frame, which is frame 2.
    app.PostEvent(ApplicationEvent::FocusLost);
    std::vector<std::pair<bool, bool>> upAndCancelled;
    for (int i = 0; i < 5; ++i) {
        app.StepFrame();
        upAndCancelled.emplace_back(Input::GetMouseButtonUp(0), Input::GetMouseButtonCancelled(0));
        if (i == 0) {
            EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
        }
    }
    // A cancelled finger reports up and cancelled together, once. The scheduled release in frame 5
    // is the fourth entry, and finds no finger left to lift.
    const std::vector<std::pair<bool, bool>> expected = {
        {true, true}, {false, false}, {false, false}, {false, false}, {false, false}};
    EXPECT_EQ(upAndCancelled, expected);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST(InputWithoutSystem, NothingIsPressed) {
    // A World on its own has no input system, and the static calls must then answer that nothing
    // is pressed instead of failing.
    World world;
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace engine
