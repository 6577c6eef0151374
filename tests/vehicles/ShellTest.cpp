/*
 * Fires cannon and bullet shells through a simulated world and checks how they end: by time in an
 * empty sky, in a crater on the terrain, or against a vehicle. Each test launches a shell by hand,
 * steps frames and then looks for Explosion objects, whose position, source and team tell what the
 * shell handed on. The terrain tests share one flat surface at height 30 and compare copies of its
 * height samples taken before and after the strike. Shells and vehicles are watched through Ref
 * handles, which turn false once the object is destroyed.
 */
#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/terrain/Grid.h"
#include "platform/terrain/TerrainData.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"

namespace {

class ShellTest : public VehicleWorld {};

// There is no ground in this world, so only the shell's own time limit can end it. The checks at
// 4.9 s and 5.1 s stand on either side of the 5 s limit, and the end must leave neither a sound
// nor an explosion.
TEST_F(ShellTest, ShellIntoTheSkyIsGoneAfterFiveSecondsSilently) {
    Sounds();
    SceneObject* shell = world.Instantiate(*templates.cannons[0]->GetComponent<Car>()->bombPrefab,
                                           glm::vec3(0, 10, 0), glm::quat(1, 0, 0, 0));
    shell->GetComponent<Rigidbody>()->SetVelocity({0, 100, 0});
    Ref<SceneObject> alive = shell;
    Seconds(4.9f);
    EXPECT_TRUE(alive);
    Seconds(0.2f);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(world.FindObjectsOfType<Explosion>().empty());
}

}  // namespace

namespace {

// A flat terrain 200 × 200 at height 30 (of a 60-unit range), tagged and layered as the battle's.
class TerrainShellTest : public VehicleWorld {
protected:
    TerrainShellTest() {
        data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(128);
        data->SetSize({200.0f, 60.0f, 200.0f});
        // Heights are fractions of the 60-unit range, so 0.5 gives a surface at y = 30. The grid's
        // 128 × 128 samples match the resolution set above.
        data->SetHeights(0, 0, Grid<float>(128, 128, 0.5f));
        ground = TerrainCollider::CreateTerrainObject(world, data);
        ground->tag = "Ground";
        ground->layer = Layers::Terrain;
    }
    // Velocity, source and team are all set before the next frame step, so the shell never moves
    // without them. The seat is not set here; a test that depends on it must set sourceSeat itself
    // before stepping.
    SceneObject* Fire(SceneObject* shellTemplate, const glm::vec3& from, const glm::vec3& velocity,
                      const std::string& source = "bot_5", int team = Layers::Enemy) {
        SceneObject* s = world.Instantiate(*shellTemplate, from, glm::quat(1, 0, 0, 0));
        s->GetComponent<Rigidbody>()->SetVelocity(velocity);
        s->GetComponent<Bomb>()->source = source;
        s->GetComponent<Bomb>()->team = team;
        return s;
    }
    SceneObject* CannonShell() { return templates.cannons[0]->GetComponent<Car>()->bombPrefab.Get(); }
    SceneObject* BulletShell() { return templates.tanks[0]->GetComponent<Car>()->bombPrefab.Get(); }
    // Steps until the first explosion appears (at most `limit` frames).
    Explosion* UntilBurst(int limit = 600) {
        // Looks after every single frame, so the burst is returned in the frame it first shows. An
        // explosion already standing would be returned at once, so call this only in a world
        // without one. The result is null when the limit runs out.
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            std::vector<Explosion*> e = world.FindObjectsOfType<Explosion>();
            if (!e.empty())
                return e.front();
        }
        return nullptr;
    }

    std::shared_ptr<TerrainData> data;
    SceneObject* ground = nullptr;
};

TEST_F(TerrainShellTest, CannonShellFliesUnderGravityAndDigsACraterWhereItStrikes) {
    Sounds();
    SceneObject* shell = Fire(CannonShell(), {100.0f, 40.0f, 80.0f}, {0.0f, 5.0f, 10.0f});
    Frames(60);  // 0.5 s
    // 60 frames are 0.5 s: 40 + 2.5 - 1.23 gives about 41.27. The tolerance leaves room for the
    // error of stepwise integration.
    EXPECT_NEAR(shell->transform().position().y, 40.0f + 5.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(shell->transform().position().z, 85.0f, 0.05f);
    const Grid<float> before = data->GetHeights(0, 0, 128, 128);
    Explosion* burst = UntilBurst();
    ASSERT_NE(burst, nullptr);
    const glm::vec3 at = burst->transform().position();
    EXPECT_NEAR(at.y, 30.0f, 0.5f);
    EXPECT_EQ(burst->gameObject().tag, "Explosion");
    EXPECT_EQ(burst->source, "bot_5");
    EXPECT_EQ(burst->team, Layers::Enemy);
    EXPECT_TRUE(IsPlaying("cannonHit"));
    // Exactly the 3 × 3 samples around the impact sink by 3 world units.
    const Grid<float> after = data->GetHeights(0, 0, 128, 128);
    // 128 samples have 127 gaps across 200 units, so x = 100 gives 63.5, cut to 63. The cut may
    // miss the crater's middle by one sample, and the crater reaches one further, hence the limit
    // of 2 below.
    const int cx = static_cast<int>(at.x / 200.0f * 127.0f);
    const int cz = static_cast<int>(at.z / 200.0f * 127.0f);
    int sunk = 0;
    for (int row = 0; row < 128; ++row) {
        for (int col = 0; col < 128; ++col) {
            const float drop = (before(row, col) - after(row, col)) * 60.0f;
            // Exact comparison works here because an untouched sample holds the same value in both
            // copies.
            if (drop == 0.0f)
                continue;
            ++sunk;
            EXPECT_NEAR(drop, 3.0f, 1e-3f);
            EXPECT_LE(std::abs(col - cx), 2);
            EXPECT_LE(std::abs(row - cz), 2);
        }
    }
    EXPECT_EQ(sunk, 9);
    RaycastHit hit;
    // Casts down onto the middle sample to show that the collider has sunk along with the height
    // data: 30 - 3 = 27.
    ASSERT_TRUE(Physics::Raycast({cx * 200.0f / 127.0f, 50.0f, cz * 200.0f / 127.0f}, {0, -1, 0}, hit, 100.0f,
                                 Layers::Mask({"Terrain"})));
    EXPECT_NEAR(hit.point.y, 27.0f, 0.05f);
    // The explosion lasts 2 s.
    Ref<SceneObject> alive = &burst->gameObject();
    Seconds(1.9f);
    EXPECT_TRUE(alive);
    Seconds(0.2f);
    EXPECT_FALSE(alive);
}

// The counterpart of the cannon test: one sample sinks by 1 unit instead of nine by 3, and the
// burst does not carry on the source and team that Fire gave the shell.
TEST_F(TerrainShellTest, BulletSinksOneSampleByOneAndItsBurstNamesNobody) {
    Sounds();
    const Grid<float> before = data->GetHeights(0, 0, 128, 128);
    Fire(BulletShell(), {100.0f, 35.0f, 100.0f}, {0.0f, -100.0f, 0.0f}, "bot_5", Layers::Enemy);
    Explosion* burst = UntilBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->source, "");
    EXPECT_EQ(burst->team, 0);
    EXPECT_TRUE(IsPlaying("bulletHit"));
    EXPECT_FALSE(IsPlaying("cannonHit"));
    const Grid<float> after = data->GetHeights(0, 0, 128, 128);
    int sunk = 0;
    for (int row = 0; row < 128; ++row) {
        for (int col = 0; col < 128; ++col) {
            const float drop = (before(row, col) - after(row, col)) * 60.0f;
            if (drop == 0.0f)
                continue;
            ++sunk;
            EXPECT_NEAR(drop, 1.0f, 1e-3f);
        }
    }
    EXPECT_EQ(sunk, 1);
}

// A shell passes through the vehicle that fired it and nothing else: not another vehicle wearing
// the shooter's name (names repeat in large battles), nor the player's own vehicle, which wears
// no name on a label.
TEST_F(TerrainShellTest, ShellPassesThroughItsShootersVehicleAlone) {
    struct Case {
        const char* what;
        bool sameSeat;
        const char* name;
        // Picks the player's template instead of a spawned robot tank; the name in that row is
        // then unused.
        bool player;
        bool passes;
    };
    const Case cases[] = {
        {"the shooter", true, "bot_5", false, true},
        {"another seat of the same name", false, "bot_5", false, false},
        {"another seat and name", false, "bot_6", false, false},
        {"the player's own vehicle", true, "Player", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Car* target =
            c.player
                ? world.Instantiate(*templates.player[1], {100.0f, 40.0f, 100.0f}, glm::quat(1, 0, 0, 0))
                      ->GetComponent<Car>()
                : Spawn(templates.tanks[1], {100.0f, 40.0f, 100.0f}, 1, c.name);
        // Without gravity the target stays at y = 40, in the path of the shell.
        target->GetComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        // The shell is named "bot_5" in every case, so the first two rows differ by seat alone.
        const int shooterSeat = c.sameSeat ? target->seat : target->seat + 1;
        SceneObject* shell = Fire(BulletShell(), {100.0f, 41.0f, 96.0f}, {0.0f, 0.0f, 60.0f}, "bot_5");
        shell->GetComponent<Bomb>()->sourceSeat = shooterSeat;
        Ref<SceneObject> alive = shell;
        // At 60 units a second the shell covers 6 units, from z = 96 to z = 102, past the
        // vehicle's centre at 100.
        Frames(12);  // 0.1 s: the shell has reached the vehicle and, passing, left it behind
        EXPECT_EQ(static_cast<bool>(alive), c.passes);
        EXPECT_EQ(world.FindObjectsOfType<Explosion>().empty(), c.passes);
        // Clears the target, shell and bursts, since the next case uses the same spot and counts
        // explosions from none.
        world.DestroyImmediate(&target->gameObject());
        if (alive)
            world.DestroyImmediate(alive.Get());
        for (Explosion* e : world.FindObjectsOfType<Explosion>())
            world.DestroyImmediate(&e->gameObject());
    }
}

// A shell fired from inside a standing blast (a robot hit a moment before it fires) does not burst
// there; it bursts where it strikes the ground.
TEST_F(TerrainShellTest, ShellFliesOnThroughABlastAndBurstsOnTheGround) {
    SceneObject* blast = world.Instantiate(*CannonShell()->GetComponent<Bomb>()->explosionPrefab,
                                           {100.0f, 31.0f, 100.0f}, glm::quat(1, 0, 0, 0));
    blast->GetComponent<Explosion>()->source = "bot_6";
    // Starts 1 unit above the blast's centre and comes down to y = 30 after about 1.33 s, near z =
    // 120.
    SceneObject* shell = Fire(CannonShell(), {100.0f, 32.0f, 100.0f}, {0.0f, 5.0f, 15.0f}, "bot_5");
    Ref<SceneObject> alive = shell;
    for (int i = 0; i < 600 && alive; ++i)
        Frames(1);
    std::vector<Explosion*> bursts = world.FindObjectsOfType<Explosion>();
    // The flight is shorter than the 2 s an explosion lasts, so the first blast still stands
    // beside the new burst.
    ASSERT_EQ(bursts.size(), 2u);
    // Tells the two apart by identity, as the order of the search result is not relied on.
    Explosion* landed = bursts[0] == blast->GetComponent<Explosion>() ? bursts[1] : bursts[0];
    EXPECT_EQ(landed->source, "bot_5");
    EXPECT_GT(glm::length(landed->transform().position() - glm::vec3(100.0f, 31.0f, 100.0f)), 6.0f);
    EXPECT_NEAR(landed->transform().position().y, 30.0f, 0.5f);
}

}  // namespace
