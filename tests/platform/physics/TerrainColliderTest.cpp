#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "PhysicsWorld.h"
#include "platform/core/Layers.h"

namespace {

// A 33 × 33 field over 32 × 32 units (one unit per cell), 10 high, standing at (10, 2, −5),
// flat at 0.3: the surface lies at y = 5.
class TerrainColliderTest : public ::testing::Test, protected PhysicsWorld {
protected:
    const glm::vec3 origin{10.0f, 2.0f, -5.0f};
    SceneObject* ground = Ground(origin, 33, {32.0f, 10.0f, 32.0f}, 0.3f);
    TerrainData& data = *ground->GetComponent<Terrain>()->terrainData;

    float GroundUnder(float x, float z) {
        RaycastHit hit;
        if (!Physics::Raycast({x, 100.0f, z}, {0, -1, 0}, hit, Physics::kInfinity, 1u << Layers::Terrain))
            return -1e9f;
        return hit.point.y;
    }
    // Lowers a 7 × 7 block of samples centred on (column, row) to normalised height `level`.
    void Crater(int column, int row, float level) {
        data.SetHeights(column - 3, row - 3, Grid<float>(7, 7, level));
    }
};

TEST_F(TerrainColliderTest, ABoxFallsAndRestsOnTheSurface) {
    SceneObject* box = Box("box", origin + glm::vec3(16.3f, 9.0f, 16.6f), glm::vec3(1.0f), 1.0f);
    Seconds(4.0f);
    EXPECT_NEAR(box->transform().position().y, 5.5f, 0.05f);
    EXPECT_NEAR(box->transform().position().x, origin.x + 16.3f, 0.15f);
    EXPECT_NEAR(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(GroundUnder(origin.x + 3.5f, origin.z + 20.25f), 5.0f, 1e-3f);
}

TEST_F(TerrainColliderTest, TheColliderSplitsQuadsAsTheDataInterpolates) {
    Grid<float> ridge(2, 2, 0.3f);
    ridge(0, 1) = ridge(1, 0) = 0.8f;  // (column 6, row 4) and (column 5, row 5)
    data.SetHeights(5, 4, ridge);
    for (auto [u, v] : {std::pair{5.5f, 4.5f}, {5.25f, 4.25f}, {5.8f, 4.7f}}) {
        float expected = origin.y + data.GetInterpolatedHeight(u / 32.0f, v / 32.0f);
        EXPECT_NEAR(GroundUnder(origin.x + u, origin.z + v), expected, 1e-3f) << u << "," << v;
    }
    EXPECT_NEAR(GroundUnder(origin.x + 5.5f, origin.z + 4.5f), origin.y + 8.0f, 1e-3f);
}

TEST_F(TerrainColliderTest, ACraterIsSeenAtOnceAndARestingBoxSettlesIntoIt) {
    // A shallow crater, one at the base and one the data stops at the base.
    for (float depth : {0.1f, 0.0f, -2.0f}) {
        SCOPED_TRACE(depth);
        data.SetHeights(0, 0, Grid<float>(33, 33, 0.3f));
        SceneObject* box = Box("box", origin + glm::vec3(16.0f, 4.0f, 16.0f), glm::vec3(1.0f), 1.0f);
        Seconds(4.0f);
        ASSERT_NEAR(box->transform().position().y, 5.5f, 0.05f);
        ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());

        Crater(16, 16, depth);
        float floor = origin.y + std::max(depth, 0.0f) * 10.0f;
        EXPECT_NEAR(GroundUnder(origin.x + 16.0f, origin.z + 16.0f), floor, 1e-3f);
        Seconds(3.0f);
        EXPECT_NEAR(box->transform().position().y, floor + 0.5f, 0.05f);
        world.Destroy(box);
        Steps(1);
    }
}

TEST_F(TerrainColliderTest, OnlyBodiesOverTheWrittenRectangleAreWoken) {
    SceneObject* near = Box("near", origin + glm::vec3(8.0f, 4.0f, 8.0f), glm::vec3(1.0f), 1.0f);
    SceneObject* far = Box("far", origin + glm::vec3(26.0f, 4.0f, 26.0f), glm::vec3(1.0f), 1.0f);
    Seconds(4.0f);
    ASSERT_TRUE(near->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(far->GetComponent<Rigidbody>()->IsSleeping());

    Crater(8, 8, 0.2f);
    data.SyncHeightmap();
    EXPECT_FALSE(near->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_TRUE(far->GetComponent<Rigidbody>()->IsSleeping());
}

// A shell crossing three to ten times its size in a step: straight down onto flat ground, in a
// dive onto a slope, and level into a ridge two cells wide standing in its way. With continuous
// detection it meets the ground once and never ends a step below the surface under it; a
// discrete one ends a step in the ground, or goes on through the ridge.
TEST_F(TerrainColliderTest, AFastSmallShellWithContinuousDetectionStopsAtTheGround) {
    struct Ground {
        const char* name;
        std::function<void()> shape;
        glm::vec3 start, velocity;
    };
    const Ground grounds[] = {
        {"flat, straight down", [] {}, {16.1f, 6.0f, 16.1f}, {0.0f, -100.0f, 0.0f}},
        {"slope, a dive",
         [this] {
             Grid<float> slope(33, 33);
             for (int r = 0; r < 33; ++r)
                 for (int col = 0; col < 33; ++col)
                     slope(r, col) = 0.1f + 0.02f * static_cast<float>(col);
             data.SetHeights(0, 0, slope);
         },
         {4.3f, 9.0f, 16.2f},
         {120.0f, -60.0f, 10.0f}},
        {"ridge, level",
         [this] {
             Grid<float> ridge(33, 1, 0.8f);
             data.SetHeights(20, 0, ridge);
         },
         {10.0f, 5.6f, 16.3f},
         {150.0f, 0.0f, 0.0f}},
    };
    for (const Ground& g : grounds) {
        for (const auto mode : {CollisionDetectionMode::Continuous, CollisionDetectionMode::Discrete}) {
            const bool continuous = mode == CollisionDetectionMode::Continuous;
            SCOPED_TRACE(std::string(g.name) + (continuous ? ", continuous" : ", discrete"));
            data.SetHeights(0, 0, Grid<float>(33, 33, 0.3f));
            g.shape();
            SceneObject* shell = world.CreateObject("shell");
            shell->transform().SetPosition(origin + g.start);
            shell->AddComponent<SphereCollider>()->radius = 0.1f;
            auto* rb = shell->AddComponent<Rigidbody>();
            rb->mass = 0.2f;
            rb->useGravity = false;
            rb->collisionDetectionMode = mode;
            rb->SetVelocity(g.velocity);
            auto* log = shell->AddComponent<ContactLog>();
            float deepest = -1e9f;
            for (int i = 0; i < 10 && log->collisions.empty(); ++i) {
                Steps(1);
                const glm::vec3 p = shell->transform().position();
                const float surface =
                    origin.y + data.GetInterpolatedHeight((p.x - origin.x) / 32.0f, (p.z - origin.z) / 32.0f);
                deepest = std::max(deepest, surface - (p.y - 0.1f));
            }
            if (continuous) {
                ASSERT_EQ(log->collisions.size(), 1u);
                EXPECT_EQ(log->collisions[0].gameObject, ground);
                EXPECT_LT(deepest, 0.05f);
            } else {
                // Into the ground, or on through the ridge untouched.
                const bool through =
                    log->collisions.empty() && shell->transform().position().x > origin.x + 21.0f;
                EXPECT_TRUE(deepest > 0.05f || through) << deepest;
            }
            world.Destroy(shell);
            Steps(1);
        }
    }
}

}  // namespace

// A crater wakes what may fall into it, never a standing collider: one left awake would meet the
// ground at every step, reporting contacts between two things that never move.
TEST_F(TerrainColliderTest, ACraterLeavesStandingCollidersAsleep) {
    SceneObject* rock = Box("rock", origin + glm::vec3(9.0f, 3.0f, 8.0f), glm::vec3(2.0f));
    auto* log = rock->AddComponent<ContactLog>();
    Steps(2);
    Crater(8, 8, 0.2f);
    data.SyncHeightmap();
    Steps(5);
    EXPECT_TRUE(log->collisions.empty());
}

// A unit box standing on the terrain by its height, as vehicles do.
class StandOnTerrainTest : public TerrainColliderTest {
protected:
    SceneObject* rider = Box("rider", origin + glm::vec3(16.0f, 7.0f, 16.0f), glm::vec3(1.0f), 50.0f);
    Rigidbody& body = *rider->GetComponent<Rigidbody>();

    StandOnTerrainTest() {
        body.standsOnTerrain = true;
        body.freezeRotation = true;
    }
    // How far the box's bottom lies under the surface beneath its centre (negative above it).
    float Depth() const {
        const glm::vec3 p = rider->transform().position();
        return origin.y + data.GetInterpolatedHeight((p.x - origin.x) / 32.0f, (p.z - origin.z) / 32.0f) -
               (p.y - 0.5f);
    }
    // Steps for `s` seconds and returns the deepest the box ended any step.
    float DeepestOver(float s, const std::function<void()>& eachStep = {}) {
        float deepest = -1e9f;
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) {
            if (eachStep)
                eachStep();
            Steps(1);
            deepest = std::max(deepest, Depth());
        }
        return deepest;
    }
};

TEST_F(StandOnTerrainTest, FallsRestsAndSleepsOnTheSurfaceAndCratersDugUnderItLowerIt) {
    EXPECT_LE(DeepestOver(3.0f), 1e-4f);
    EXPECT_NEAR(Depth(), 0.0f, 0.01f);
    EXPECT_TRUE(body.IsSleeping());
    for (int crater = 1; crater <= 10; ++crater) {
        SCOPED_TRACE(crater);
        Crater(16, 16, 0.3f - 0.02f * static_cast<float>(crater));
        EXPECT_LE(DeepestOver(1.0f), 1e-4f);
        EXPECT_NEAR(Depth(), 0.0f, 0.01f);
    }
    EXPECT_NEAR(rider->transform().position().y, origin.y + 1.0f + 0.5f, 0.01f);
}

TEST_F(StandOnTerrainTest, NeitherAPushNorItsOwnMovesCarryItIntoTheGround) {
    DeepestOver(2.0f);
    // Slammed down at 300 units a second: Bullet alone would carry it through the field.
    body.SetVelocity({0.0f, -300.0f, 0.0f});
    EXPECT_LE(DeepestOver(0.5f), 1e-4f);
    // Moved by its object into a hill 6 units high, half a unit each step: it climbs it.
    data.SetHeights(20, 13, Grid<float>(7, 7, 0.9f));
    EXPECT_LE(DeepestOver(0.3f,
                          [&] {
                              rider->transform().Translate({0.5f, 0.0f, 0.0f}, Space::World);
                          }),
              1e-4f);
    EXPECT_GT(rider->transform().position().y, origin.y + 9.0f);
}

// Raises the ground under the rider when its object is struck, as a crater's smoothed rim does.
class RaiseOnContact : public Cloneable<RaiseOnContact> {
public:
    std::function<void()> raise;
    void OnCollisionEnter(const Collision&) override {
        if (raise)
            std::exchange(raise, nullptr)();
    }
};

TEST_F(StandOnTerrainTest, GroundRaisedByAContactDuringTheStepLiftsItBeforeTheStepEnds) {
    // Awake, or asleep on the ground, when a falling ball's contact raises a hill under it.
    for (bool asleep : {false, true}) {
        SCOPED_TRACE(asleep);
        data.SetHeights(0, 0, Grid<float>(33, 33, 0.3f));
        rider->transform().SetPosition(origin + glm::vec3(16.0f, 3.6f, 16.0f));
        DeepestOver(asleep ? 3.0f : 0.1f);
        ASSERT_EQ(body.IsSleeping(), asleep);
        SceneObject* ball = Box("ball", origin + glm::vec3(4.0f, 5.5f, 4.0f), glm::vec3(0.5f), 1.0f);
        ball->AddComponent<RaiseOnContact>()->raise = [&] { Crater(16, 16, 0.36f); };
        float deepest = DeepestOver(1.0f);
        EXPECT_NEAR(data.GetInterpolatedHeight(0.5f, 0.5f), 3.6f, 1e-4f);
        EXPECT_LE(deepest, 1e-4f);
        EXPECT_NEAR(Depth(), 0.0f, 0.01f);
        world.DestroyImmediate(ball);
    }
}

TEST_F(StandOnTerrainTest, SlidesToAStopWithTheGroundsFrictionAndFallsOffTheEdge) {
    DeepestOver(2.0f);
    body.SetVelocity({3.0f, 0.0f, 0.0f});
    const float x = rider->transform().position().x;
    Seconds(0.2f);
    EXPECT_GT(glm::length(body.velocity()), 1.0f);
    // The body's friction (0.5) times the rough ground's (1.5): 3 units a second stop within
    // 0.41 s, after 0.61 units.
    Seconds(0.4f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
    EXPECT_NEAR(rider->transform().position().x - x, 0.61f, 0.05f);
    // Off the field nothing holds it up.
    rider->transform().SetPosition(origin + glm::vec3(40.0f, 4.0f, 16.0f));
    Seconds(1.0f);
    EXPECT_LT(rider->transform().position().y, origin.y - 0.5f);
}
