#include <gtest/gtest.h>

#include <SDL.h>

#include "AppFixture.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"

namespace {

// `tank-battle --scene 1 --join 0`, on whatever hills the clock draws, with fire held on the
// fire button by a pushed finger for five seconds of game time.
class AppCannonTest : public AppFixture {};

TEST_F(AppCannonTest, HeldFireFromTheFirstCannonNeverKillsItself) {
    AppOptions options;
    options.width = 960;
    options.height = 540;
    options.scene = GameScenes::Battle;
    options.join = 0;
    Start(options);
    Frames(6);
    Player* me = app.world().FindObjectOfType<Player>();
    ASSERT_NE(me, nullptr) << "--join 0 should bring the player's cannon";
    ASSERT_EQ(me->type, 0);
    // Let it land from its drop before it fires.
    const double landed = app.world().clock().time + 1.5;
    while (app.world().clock().time < landed)
        Frames(1);
    Log::Clear();

    Finger(SDL_FINGERDOWN, 4, Centre("fire"));
    const glm::vec3 from = me->transform().position();
    const double end = app.world().clock().time + 5.0;
    bool burst = false;
    float firstBurst = 0.0f;
    while (app.world().clock().time < end) {
        Frames(1);
        for (Explosion* e : app.world().FindObjectsOfType<Explosion>()) {
            if (burst || e->source != "Player")
                continue;
            burst = true;
            const glm::vec3 at = e->transform().position();
            firstBurst = glm::length(glm::vec2(at.x - from.x, at.z - from.z));
        }
    }
    Finger(SDL_FINGERUP, 4, Centre("fire"));
    Frames(2);
    ASSERT_TRUE(burst) << "the held fire button should have fired a shell that burst";
    EXPECT_GE(firstBurst, 15.0f);
    EXPECT_TRUE(me->IsAlive());
    EXPECT_EQ(me->GetHealth(), 100.0f);
    EXPECT_FALSE(Log::Contains("kill feed: Player [explosion] Player"));
    EXPECT_FALSE(Log::Contains("kill feed: Player [direct hit] Player"));
}

}  // namespace
