/*
 * Drives a button through press, release and click notifications and checks in which frame its
 * events fire. Listeners append the current frame number to a list per event name, so the tests
 * compare exact frames rather than elapsed times. Notifications are sent between frames, and time
 * passes only through Run, which steps the world. The expectations describe a click delayed by a
 * half-second window, a double click that replaces it, and a hold that fires presses and swallows
 * the click ending it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "widgets/ButtonExtension.h"

namespace {

// Frames of 1/64 s: every time used here is a whole number of frames, free of rounding.
constexpr float kFrame = 1.0f / 64.0f;
// Adding 0.5 before the cast rounds to the nearest frame for times that are not negative: 0.3125 s
// gives 20.5 and so 20 frames.
constexpr long Frames(float seconds) {
    return static_cast<long>(seconds * 64.0f + 0.5f);
}

class ButtonExtensionTest : public ::testing::Test {
protected:
    World world;
    ButtonExtension* button = nullptr;
    // Event name -> frames in which it fired.
    std::map<std::string, std::vector<long>> fired;

    void SetUp() override {
        button = world.CreateObject("fire")->AddComponent<ButtonExtension>();
        Listen(button->onPress, "press");
        Listen(button->onExitPress, "exit");
        Listen(button->onClick, "click");
        Listen(button->onDoubleClick, "double");
        world.Step(kFrame);  // starts the component
    }
    void Listen(Event<>& event, std::string name) {
        // The name is captured by value because the listener runs long after Listen has returned.
        event.AddListener([this, name] { fired[name].push_back(world.clock().frameCount); });
    }
    long Now() const { return world.clock().frameCount; }
    void Run(float seconds) {
        for (long i = 0; i < Frames(seconds); ++i)
            world.Step(kFrame);
    }
    // Pointer notifications as the interface sends them between two frames.
    void Down() { button->OnPointerDown({}); }
    // The release comes before the click, and no frame runs between them, so the button sees both
    // at the same clock time.
    void ReleaseOver() {
        button->OnPointerUp({});
        button->OnPointerClick({});
    }
    void Tap() {
        Down();
        ReleaseOver();
    }
    std::vector<long> At(std::initializer_list<long> frames) { return frames; }
};

TEST_F(ButtonExtensionTest, ShortTapReleasesAtOnceAndClicksAfterTheInterval) {
    button->pressDurationTime = 1.0f;
    const long tap = Now();
    Tap();
    EXPECT_EQ(fired["exit"].size(), 1u);  // before any frame has run
    // This runs 31 frames, one short of the 32 that make half a second; the single frame after it
    // must bring the click.
    Run(0.5f - kFrame);
    EXPECT_TRUE(fired["click"].empty());
    Run(kFrame);
    EXPECT_EQ(fired["click"], At({tap + Frames(0.5f)}));
    Run(1.0f);
    EXPECT_EQ(fired["click"].size(), 1u);
    EXPECT_TRUE(fired["double"].empty());
    EXPECT_TRUE(fired["press"].empty());
}

TEST_F(ButtonExtensionTest, TapsWithinTheIntervalMakeOneDoubleClickCountedFromTheFirst) {
    struct Case {
        int taps;
        float gap;
    };
    // Two taps lie 20 frames apart, and three fall at frames 0, 8 and 16. Both series fit in the
    // 32 frames opened by the first tap, so one double click is due at first + 32 whatever the
    // number of taps.
    for (Case c : {Case{2, 0.3125f}, Case{3, 0.125f}}) {
        SCOPED_TRACE(c.taps);
        fired.clear();
        const long first = Now();
        for (int i = 0; i < c.taps; ++i) {
            if (i > 0)
                Run(c.gap);
            Tap();
        }
        // Long enough for the window to close, so the next case starts its count afresh on the
        // same button.
        Run(1.5f);
        EXPECT_EQ(fired["double"], At({first + Frames(0.5f)}));
        EXPECT_TRUE(fired["click"].empty());
        EXPECT_EQ(fired["exit"].size(), static_cast<std::size_t>(c.taps));
    }
}

TEST_F(ButtonExtensionTest, SecondTapAfterTheIntervalIsAClickOfItsOwn) {
    button->pressDurationTime = 1.0f;
    const long first = Now();
    Tap();
    // 0.625 s is 40 frames, past the 32-frame window. The clicks are therefore due at first + 32
    // and first + 72.
    Run(0.625f);
    const long second = Now();
    Tap();
    Run(1.0f);
    EXPECT_EQ(fired["click"], At({first + Frames(0.5f), second + Frames(0.5f)}));
    EXPECT_TRUE(fired["double"].empty());
}

TEST_F(ButtonExtensionTest, RepeatedPressFiresEveryFramePastTheThresholdUntilRelease) {
    button->pressDurationTime = 1.0f;
    const long down = Now();
    Down();
    Run(2.0f);
    ReleaseOver();
    Run(1.0f);
    // downTime passes 1 s strictly in the frame after it reaches it exactly.
    std::vector<long> expected;
    // With the threshold at 64 frames, presses are expected in frames 65 to 128 after the button
    // went down, 64 in all.
    for (long f = down + Frames(1.0f) + 1; f <= down + Frames(2.0f); ++f)
        expected.push_back(f);
    EXPECT_EQ(fired["press"], expected);
    EXPECT_EQ(fired["exit"].size(), 1u);
    EXPECT_TRUE(fired["click"].empty());  // the click that ends a press is swallowed
}

TEST_F(ButtonExtensionTest, OneShotPressFiresOnceAndHoldsPendingClicksBack) {
    button->pressDurationTime = 0.25f;
    button->responseOnceByPress = true;
    const long tap = Now();
    Tap();
    Run(0.125f);
    Down();
    Run(1.0f);  // pressed after 0.25 s; the tap's click waits while the button is held
    EXPECT_EQ(fired["press"].size(), 1u);
    EXPECT_TRUE(fired["click"].empty());
    ReleaseOver();  // swallowed: it ends the press
    Run(1.0f);
    ASSERT_EQ(fired["click"].size(), 1u);
    // The button is down from frame 8 to frame 72 after the tap, so the click due at frame 32 can
    // come only after the release.
    EXPECT_GT(fired["click"][0], tap + Frames(0.5f));
    EXPECT_EQ(fired["press"].size(), 1u);

    Down();  // a new hold presses again
    Run(0.5f);
    EXPECT_EQ(fired["press"].size(), 2u);
}

TEST_F(ButtonExtensionTest, ZeroDurationPressesInTheFirstFrameAndSwallowsTheClick) {
    const long down = Now();
    Down();
    // The duration is left at its default here, so a single frame of holding already exceeds it.
    Run(kFrame);
    EXPECT_EQ(fired["press"], At({down + 1}));
    ReleaseOver();
    Run(1.0f);
    EXPECT_EQ(fired["exit"].size(), 1u);
    EXPECT_TRUE(fired["click"].empty());
    EXPECT_TRUE(fired["double"].empty());
}

TEST_F(ButtonExtensionTest, SlidingOffEndsThePressAndTheReleaseOutsideClicksNothing) {
    Down();
    Run(0.25f);
    const auto pressesBefore = fired["press"].size();
    ASSERT_GT(pressesBefore, 0u);
    // Leaving the button ends the hold: the press count must stand still from here on, and the
    // later release must not add a second exit.
    button->OnPointerExit({});
    Run(0.5f);
    EXPECT_EQ(fired["press"].size(), pressesBefore);
    button->OnPointerUp({});  // released outside: no click notification follows
    Run(1.0f);
    EXPECT_EQ(fired["exit"].size(), 1u);
    EXPECT_TRUE(fired["click"].empty());
}

}  // namespace
