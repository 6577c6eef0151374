/*
 * Checks delayed calls, repeating calls and coroutines against the world's clock. A Timed
 * component notes the clock time whenever one of them runs, and the tests step the world and
 * compare those notes with the due times. Work runs only inside a step, so it can be late by up to
 * one frame, and the tolerances allow for that.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {

class Timed : public Cloneable<Timed> {
public:
    std::vector<double> fired;
    std::vector<double> ticks;
    std::vector<double> routineMarks;

    void Fire() { fired.push_back(world().clock().time); }
    void Tick() { ticks.push_back(world().clock().time); }

    // Leaves count + 1 marks: Waits(3) marks at about 0.5, 1.0 and 1.5, then once more after the
    // long wait, at 3.5.
    Routine Waits(int count) {
        for (int i = 0; i < count; ++i) {
            co_await WaitForSeconds{0.5f};
            routineMarks.push_back(world().clock().time);
        }
        co_await WaitForSeconds{2.0f};
        routineMarks.push_back(world().clock().time);
    }
};

class SchedulingTest : public ::testing::Test {
protected:
    World world;
    // Must stay declared after the world, since members are initialised in order and this one is
    // created in it.
    Timed* timed = world.CreateObject("timed")->AddComponent<Timed>();

    void Run(double seconds, float dt = 0.01f) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }
};

TEST_F(SchedulingTest, DelayedCallFiresInTheFrameThatPassesItsTime) {
    timed->Invoke("Fire", 5.0f, &Timed::Fire);
    EXPECT_TRUE(timed->IsInvoking("Fire"));
    Run(4.99);
    EXPECT_TRUE(timed->fired.empty());
    // Three more frames go from 4.99 to about 5.02, so the call has one clear frame in which to
    // fire.
    Run(0.03);
    ASSERT_EQ(timed->fired.size(), 1u);
    EXPECT_GE(timed->fired[0], 5.0);
    EXPECT_LT(timed->fired[0], 5.0 + 0.01 + 1e-6);
    EXPECT_FALSE(timed->IsInvoking("Fire"));
}

TEST_F(SchedulingTest, RepeatingCallFiresEveryPeriodFromItsDelay) {
    timed->InvokeRepeating("Tick", 1.0f, 1.0f, &Timed::Tick);
    Run(3.5, 0.05f);
    ASSERT_EQ(timed->ticks.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(timed->ticks[i], i + 1.0, 0.051);
    timed->CancelInvoke("Tick");
    // Uncancelled, the call would tick again at about 4 and 5 s within this run.
    Run(2.0, 0.05f);
    EXPECT_EQ(timed->ticks.size(), 3u);
}

TEST_F(SchedulingTest, CancelByNameLeavesOtherCalls) {
    timed->Invoke("Fire", 1.0f, &Timed::Fire);
    timed->Invoke("Tick", 1.0f, &Timed::Tick);
    timed->CancelInvoke("Fire");
    Run(1.1);
    EXPECT_TRUE(timed->fired.empty());
    EXPECT_EQ(timed->ticks.size(), 1u);
}

TEST_F(SchedulingTest, CallsEndWithTheirObject) {
    timed->Invoke("Fire", 1.0f, &Timed::Fire);
    world.Destroy(&timed->gameObject());
    Run(2.0);  // would crash or be reported by the sanitizer if the call reached the dead object
    EXPECT_EQ(world.scheduler().size(), 0u);
}

TEST_F(SchedulingTest, RoutineWithWaitsEndsAfterTheirSum) {
    timed->StartCoroutine(timed->Waits(3));
    Run(5.0);
    ASSERT_EQ(timed->routineMarks.size(), 4u);
    // Each mark falls in the first frame at or after its due time; waits do not add up frame overshoots.
    const double due[] = {0.5, 1.0, 1.5, 0.5 * 3 + 2.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(timed->routineMarks[i], due[i] - 1e-4);
        EXPECT_LT(timed->routineMarks[i], due[i] + 0.01 + 1e-4);
    }
    EXPECT_EQ(world.routines().size(), 0u);
}

TEST_F(SchedulingTest, StopAllEndsTheRoutineAtAnyWait) {
    // The stops fall in different waits: 0.2 in the first, 0.7 in the second and 2.0 in the long
    // last one, which runs from 1.5 to 3.5.
    for (double stopAt : {0.2, 0.7, 2.0}) {
        World local;
        auto* t = local.CreateObject("t")->AddComponent<Timed>();
        t->StartCoroutine(t->Waits(3));
        for (int i = 0; i < static_cast<int>(stopAt / 0.01); ++i)
            local.Step(0.01f);
        std::size_t marks = t->routineMarks.size();
        t->StopAllCoroutines();
        // 500 frames are 5 s, well past 3.5 s, when a routine left running would have made its
        // last mark.
        for (int i = 0; i < 500; ++i)
            local.Step(0.01f);
        EXPECT_EQ(t->routineMarks.size(), marks) << "stopped at " << stopAt;
        EXPECT_EQ(local.routines().size(), 0u);
    }
}

TEST_F(SchedulingTest, RoutineEndsWithItsObject) {
    timed->StartCoroutine(timed->Waits(3));
    world.Destroy(&timed->gameObject());
    Run(5.0);
    EXPECT_EQ(world.routines().size(), 0u);
}

TEST_F(SchedulingTest, TimeScaleSlowsGameTimeButNotRealTime) {
    world.clock().timeScale = 0.5f;
    Run(1.0);
    EXPECT_NEAR(world.clock().time, 0.5, 1e-4);
    EXPECT_NEAR(world.clock().unscaledTime, 1.0, 1e-4);
    // Frames are counted by steps, whatever the time scale: 1 s in 0.01 s steps is 100.
    EXPECT_EQ(world.clock().frameCount, 100);
}

}  // namespace
