/*
 * Checks that several reasons can hold the game paused at once and that time resumes only when the
 * last one lets go. Pause acts on the world clock's time scale, so scaled time stops while
 * unscaled time runs on.
 */
#include <gtest/gtest.h>

#include "platform/core/Pause.h"
#include "platform/core/World.h"

namespace {

TEST(PauseTest, ScaledTimeStandsStillWhileAnyReasonHoldsIt) {
    World world;
    world.Step(0.1f);
    Pause::Hold(Pause::Reason::Player);
    Pause::Hold(Pause::Reason::Advert);
    world.Step(0.1f);
    // Only the first step counts for scaled time; the second, taken while held, adds to unscaled
    // time alone.
    EXPECT_NEAR(world.clock().time, 0.1, 1e-6);
    EXPECT_NEAR(world.clock().unscaledTime, 0.2, 1e-6);
    // The advert closing does not end the player's pause.
    Pause::Release(Pause::Reason::Advert);
    EXPECT_TRUE(Pause::IsHeld());
    EXPECT_TRUE(Pause::IsHeld(Pause::Reason::Player));
    EXPECT_FALSE(Pause::IsHeld(Pause::Reason::Advert));
    world.Step(0.1f);
    EXPECT_NEAR(world.clock().time, 0.1, 1e-6);
    // Releasing a reason that holds nothing changes nothing.
    Pause::Release(Pause::Reason::Focus);
    EXPECT_EQ(world.clock().timeScale, 0.0f);
    Pause::Release(Pause::Reason::Player);
    EXPECT_FALSE(Pause::IsHeld());
    world.Step(0.1f);
    EXPECT_NEAR(world.clock().time, 0.2, 1e-6);

    Pause::Hold(Pause::Reason::Focus);
    Pause::Hold(Pause::Reason::Player);
    // One call clears both reasons, with no matching Release for either.
    Pause::ReleaseAll();
    EXPECT_EQ(world.clock().timeScale, 1.0f);
}

}  // namespace
