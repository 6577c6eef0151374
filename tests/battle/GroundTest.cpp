#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "BattleSceneWorld.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/terrain/Terrain.h"
#include "terrain/TerrainUtil.h"
#include "vehicles/Car.h"
#include "vehicles/Player.h"

namespace {

// Calls `onStep` after every physics step (it is added to the world after the physics).
struct AfterPhysicsStep : EngineSystem {
    std::function<void()> onStep;
    void FixedStep(World&, float) override {
        if (onStep)
            onStep();
    }
};

// Vehicles on the generated tile of the battle scene, moved by hand: what their own displacement,
// craters, slopes and pushes do to them by the end of each fixed step.
class GroundTest : public BattleSceneWorld {
protected:
    GroundTest() {
        world.AddSystem(&probe);
        Load(1, {});
        terrain = Terrain::activeTerrain();
    }
    ~GroundTest() override { world.RemoveSystem(&probe); }

    // A live robot of `kind` whose controller is then switched off, standing at (x, z) facing `yaw`.
    Car* Vehicle(int kind, float x, float z, float yaw = 0.0f) {
        SceneObject* o = spawner().LiveRobot(kind, "bot_" + std::to_string(kind), 0);
        Frames(1);
        o->GetComponent<Robot>()->enabled = false;
        o->transform().SetPositionAndRotation({x, Surface(x, z) + 0.5f, z},
                                              MathUtil::AngleAxis(yaw, {0, 1, 0}));
        Frames(60);
        return o->GetComponent<Car>();
    }
    float Surface(float x, float z) const { return terrain->SampleHeight({x, 0.0f, z}); }
    // How far the vehicle's lowest point (its root: the feet's bottoms) lies under the surface.
    float Depth(const Car& car) const {
        const glm::vec3 p = car.transform().position();
        return Surface(p.x, p.z) - p.y;
    }
    // Runs `frames` frames, each first moving the vehicle as Car.Move does at full speed along
    // `direction` (its own frame) when given, and returns the deepest it ended a fixed step.
    float Deepest(Car& car, int frames, glm::vec3 direction = glm::vec3(0.0f)) {
        float deepest = -1e9f;
        probe.onStep = [&] { deepest = std::max(deepest, Depth(car)); };
        for (int i = 0; i < frames; ++i) {
            car.transform().Translate(direction * kFrame * 5.0f, Space::Self);
            Frames(1);
        }
        probe.onStep = nullptr;
        return deepest;
    }
    // The sample where the tile is steepest, and the uphill direction there.
    glm::vec3 Steepest(glm::vec2& uphill) const {
        const TerrainData& data = *terrain->terrainData;
        const int r = data.heightmapResolution();
        const float cell = data.size().x / static_cast<float>(r - 1);
        float steepest = -1.0f;
        glm::vec3 at(0.0f);
        for (int z = 10; z < r - 10; ++z) {
            for (int x = 10; x < r - 10; ++x) {
                const glm::vec2 g((data.GetHeight(x + 1, z) - data.GetHeight(x - 1, z)) / (2.0f * cell),
                                  (data.GetHeight(x, z + 1) - data.GetHeight(x, z - 1)) / (2.0f * cell));
                if (glm::length(g) > steepest) {
                    steepest = glm::length(g);
                    uphill = glm::normalize(g);
                    at = {x * cell, 0.0f, z * cell};
                }
            }
        }
        return at;
    }

    AfterPhysicsStep probe;
    Terrain* terrain = nullptr;
};

TEST_F(GroundTest, CratersDugUnderAVehicleAndDrivingIntoTheirWallsNeverSinkIt) {
    // Three high spots, well apart, so each pit has room to go down.
    std::vector<glm::vec2> spots;
    for (float x = 40.0f; x <= 160.0f; x += 20.0f)
        for (float z = 40.0f; z <= 160.0f; z += 20.0f)
            spots.emplace_back(x, z);
    std::sort(spots.begin(), spots.end(),
              [&](glm::vec2 a, glm::vec2 b) { return Surface(a.x, a.y) > Surface(b.x, b.y); });
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const glm::vec2 spot = spots[static_cast<std::size_t>(kind) * 5];
        ASSERT_GT(Surface(spot.x, spot.y), 5.0f);
        Car* car = Vehicle(kind, spot.x, spot.y);
        ASSERT_LE(Depth(*car), 0.3f);
        ASSERT_TRUE(car->IsAlive());
        const float before = car->transform().position().y;
        // Ten cannon craters in a row, dug as a shell digs them, right under the vehicle.
        for (int crater = 0; crater < 10; ++crater) {
            const glm::vec3 p = TerrainUtil::GetRelativePosition(*terrain, car->gameObject());
            TerrainUtil::Sink(*terrain, p, 3.0f, 3, true);
            TerrainUtil::Smooth(*terrain, p, 1.0f, 3);
            EXPECT_LE(Deepest(*car, 30), 0.3f) << "crater " << crater;
        }
        // It went down with the ground: a wheeled vehicle rests on the pit's sides, a man on its floor.
        EXPECT_LT(car->transform().position().y, before - 2.0f);
        if (kind == 2) {
            EXPECT_NEAR(Depth(*car), 0.0f, 0.05f);
        }
        // Out of the pit at full speed, forwards into its wall and backwards into the other.
        EXPECT_LE(Deepest(*car, 240, {0, 0, 1}), 0.3f);
        EXPECT_LE(Deepest(*car, 480, {0, 0, -1}), 0.3f);
        world.DestroyImmediate(&car->gameObject());
    }
}

TEST_F(GroundTest, DrivingUpAndDownTheSteepestSlopeOfTheTileStaysAboveIt) {
    glm::vec2 uphill;
    const glm::vec3 at = Steepest(uphill);
    const float yaw = glm::degrees(std::atan2(uphill.x, uphill.y));
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        Car* car = Vehicle(kind, at.x - uphill.x * 5.0f, at.z - uphill.y * 5.0f, yaw);
        EXPECT_LE(Deepest(*car, 240, {0, 0, 1}), 0.3f);
        EXPECT_LE(Deepest(*car, 240, {0, 0, -1}), 0.3f);
        EXPECT_LE(Deepest(*car, 240, {1, 0, 0}), 0.3f);
        world.DestroyImmediate(&car->gameObject());
    }
}

TEST_F(GroundTest, AVehiclePushedOffAnyEdgeDiesWithinASecondWithoutAReport) {
    struct Case {
        float x, z;
        glm::vec3 push;
    };
    for (const Case c : {Case{2.0f, 100.0f, {-6, 0, 0}}, Case{198.0f, 100.0f, {6, 0, 0}},
                         Case{100.0f, 2.0f, {0, 0, -6}}, Case{100.0f, 198.0f, {0, 0, 6}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        // The player's vehicle: alive and idle while no one touches the controls.
        spawner().JoinMatch(1);
        Frames(2);
        Car* car = world.FindObjectsOfType<Player>().at(0);
        car->transform().SetPosition({c.x, Surface(c.x, c.z) + 0.5f, c.z});
        Frames(60);
        ASSERT_TRUE(car->IsAlive());
        Log::Clear();
        car->GetComponent<Rigidbody>()->SetVelocity(c.push);
        int frames = 0;
        while (car->IsAlive() && frames < 240) {
            Frames(1);
            ++frames;
        }
        EXPECT_FALSE(car->IsAlive());
        EXPECT_LE(frames * kFrame, 1.0f);
        EXPECT_FALSE(Log::Contains("kill feed"));
        Frames(700);  // the wreck goes before the next case
    }
}

}  // namespace
