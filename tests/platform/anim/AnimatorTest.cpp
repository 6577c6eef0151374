/*
 * Drives an animator through its parameters and world steps, then reads back the state and its
 * clock. Parameters only take effect when the animator is stepped, so each test sets them first
 * and then runs a frame.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    // Created from `world`, so it must stay declared after it.
    Animator* anim = world.CreateObject("soldier")->AddComponent<Animator>();

    void Frame(float dt = 0.1f) { world.Step(dt); }
};

TEST_F(AnimatorTest, RunBoolSwitchesBetweenIdleAndRunAndRestartsStateTime) {
    Frame();
    EXPECT_EQ(anim->stateName(), "Idle");
    EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-6f);

    anim->SetBool("Run", true);
    Frame();
    EXPECT_TRUE(anim->IsInState("Run"));
    // The switch and the clock's restart fall in the same step, which then counts towards the new
    // state: 0.1, not 0.2.
    EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-6f);
    for (int i = 0; i < 8; ++i)
        Frame();
    // One frame plus eight more is 0.9 s in a 0.6 s state, so the value reaches 1.5 instead of
    // wrapping to 0.5.
    EXPECT_NEAR(anim->normalizedTime(), 0.9f / 0.6f, 1e-4f);  // a loop keeps counting

    anim->SetBool("Run", false);
    Frame();
    EXPECT_EQ(anim->stateName(), "Idle");
}

TEST_F(AnimatorTest, DeadTriggerWinsFromAnyStateIsConsumedAndHolds) {
    anim->SetBool("Run", true);
    Frame();
    anim->SetTrigger("Dead");
    Frame();
    EXPECT_EQ(anim->stateName(), "Dead");
    EXPECT_FALSE(anim->IsTriggerSet("Dead"));
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(anim->stateName(), "Dead");  // "Run" is still true, but nothing leaves Dead
    // Unlike the looping run, this state stops at exactly 1, however long it is held.
    EXPECT_EQ(anim->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
    anim->SetTrigger("Dead");
    anim->ResetTrigger("Dead");
    Frame();
    EXPECT_EQ(anim->stateName(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesUntilEnabledThenActsOnPendingParameters) {
    anim->SetBool("Run", true);
    Frame();
    anim->enabled = false;
    const float frozen = anim->stateTime();
    // Both parameters change while the animator is off. They are kept, and the first enabled frame
    // goes to Dead.
    anim->SetBool("Run", false);
    anim->SetTrigger("Dead");
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(anim->stateName(), "Run");
    EXPECT_EQ(anim->stateTime(), frozen);

    anim->enabled = true;
    Frame();
    EXPECT_EQ(anim->stateName(), "Dead");
}

}  // namespace
