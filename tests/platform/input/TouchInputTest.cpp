/*
 * Feeds InputSystem hand-made pointer events and reads the outcome through the static Input and
 * Screen functions. Events are queued first and read back after a world step, so the tests
 * alternate between feeding events and calling Frame. A touch starts as Began, is Moved or
 * Stationary while held, shows Ended or Canceled for one frame and is gone in the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"

namespace {

class TouchInputTest : public ::testing::Test {
protected:
    World world;
    InputSystem input;

    // The world steps input only as a registered system; this is what lets Frame turn queued
    // events into touches.
    TouchInputTest() { world.AddSystem(&input); }
    void Frame() { world.Step(1.0f / 60.0f); }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. With no touch at
    // all, execution therefore goes on to GetTouch, which throws for an index out of range.
    Touch Only() {
        EXPECT_EQ(Input::touchCount(), 1);
        return Input::GetTouch(0);
    }
};

TEST_F(TouchInputTest, PhasesAndDeltasOverTheFramesOfOneDrag) {
    input.Down(3, {100, 200});
    Frame();
    Touch t = Only();
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 200));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    // Several moves in one frame add up to one delta from last frame's position.
    input.Move(3, {110, 205});
    input.Move(3, {125, 190});
    Frame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(125, 190));
    // Measured from last frame's (100, 200) to (125, 190); the stop at (110, 205) leaves no trace.
    EXPECT_EQ(t.deltaPosition, glm::vec2(25, -10));

    Frame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    input.Up(3, {130, 190});
    Frame();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    // The lift brings its own position, so the last frame still reports movement: 130 - 125 = 5.
    EXPECT_EQ(t.deltaPosition, glm::vec2(5, 0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchInputTest, TapWithinOneFrameShowsBeganThenEnded) {
    input.Down(0, {10, 10});
    // Both events come before one step, so the end is held back a frame. Otherwise code that polls
    // once per frame would miss the Began phase.
    input.Up(0, {10, 10});
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchInputTest, SameFingerDownAgainAfterItsEndStartsANewTouchNextFrame) {
    input.Down(1, {0, 0});
    Frame();
    input.Up(1, {0, 0});
    // The old touch still has its end to report, so this press waits a frame and the two never
    // share one.
    input.Down(1, {50, 60});
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Frame();
    const Touch t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(50, 60));
}

TEST_F(TouchInputTest, FingersListInTheOrderTheyWentDownAndCancelIsReported) {
    input.Down(7, {1, 1});
    input.Down(2, {2, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

    input.Push({PointerEvent::Type::Cancel, 7, {1, 1}});
    input.Move(2, {4, 2});
    Frame();
    // A cancelled touch keeps its place for its last frame, so finger 2 moves from index 1 to 0
    // only afterwards. An index is no lasting identity; fingerId is.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(TouchInputTest, StrayEventsOfUnknownFingersAreIgnoredAndARepeatedDownMoves) {
    input.Move(9, {5, 5});
    input.Up(9, {5, 5});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    input.Down(4, {10, 10});
    Frame();
    input.Down(4, {20, 10});  // a second down without an up must not wedge the finger
    input.Up(4, {20, 10});
    Frame();
    const Touch t = Only();
    // The repeated press and the lift fall in one frame, and the end takes precedence over the
    // move.
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, glm::vec2(20, 10));
}

TEST_F(TouchInputTest, ScreenSizeAndWindowPositionsMapToOriginBottomLeft) {
    input.SetScreenSize(1081, 600);
    EXPECT_EQ(Screen::width(), 1081);
    EXPECT_EQ(Screen::height(), 600);
    // Window rows count down from the top, screen y counts up from the bottom: y = height - 1 -
    // row, here 600 - 1 - 0 = 599.
    EXPECT_EQ(input.WindowToScreen({0, 0}), glm::vec2(0, 599));      // top-left pixel row
    EXPECT_EQ(input.WindowToScreen({540, 599}), glm::vec2(540, 0));  // bottom row
    // Dragging a finger up the window raises y.
    input.Down(0, input.WindowToScreen({700, 300}));
    Frame();
    // Row 300 is y 299 and row 280 is y 319, so the delta is +20.
    input.Move(0, input.WindowToScreen({700, 280}));
    Frame();
    EXPECT_GT(Only().deltaPosition.y, 0.0f);
}

// Has no InputSystem at all. Run in one process after the tests above, it also shows that a size
// set there does not outlive its system.
TEST(ScreenWithoutInputTest, DefaultsToTheReferenceSizeAndNoTouches) {
    World world;
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
