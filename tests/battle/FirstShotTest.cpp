#include <gtest/gtest.h>

#include "BattleSceneWorld.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"

namespace {

// The player's cannon as a new player meets it: on generated hills, at its starting elevation
// and power, the first shot after it lands from its drop.
class FirstShotTest : public BattleSceneWorld {};

TEST_F(FirstShotTest, TheCannonsFirstShellBurstsWellAwayOnEveryGround) {
    for (int seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        world.RegisterScene(1, [seed](World& w) { BattleScene::Build(w, {.terrainSeed = seed}); });
        Load(1);  // nobody but the player
        spawner().JoinMatch(0);
        Frames(120 * 4);
        Player& me = *world.FindObjectOfType<Player>();
        const glm::vec3 from = me.transform().position();
        me.OpenFire();
        Explosion* burst = nullptr;
        for (int i = 0; i < 120 * 6 && !burst; ++i) {
            Frames(1);
            const std::vector<Explosion*> bursts = world.FindObjectsOfType<Explosion>();
            burst = bursts.empty() ? nullptr : bursts.front();
        }
        ASSERT_NE(burst, nullptr);
        const glm::vec3 at = burst->transform().position();
        EXPECT_GE(glm::length(glm::vec2(at.x - from.x, at.z - from.z)), 15.0f);
        Frames(60);
        EXPECT_EQ(me.GetHealth(), 100.0f);
    }
}

}  // namespace
