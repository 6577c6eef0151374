#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "PhysicsWorld.h"

namespace {

// A 33 × 33 field over 32 × 32 units (one unit per cell), 10 high, at (10, 2, −5).
class TerrainContactAlgorithmTest : public ::testing::Test, protected PhysicsWorld {
protected:
    const glm::vec3 origin{10.0f, 2.0f, -5.0f};
    SceneObject* ground = nullptr;
    TerrainData* data = nullptr;

    void MakeGround(float level) {
        ground = Ground(origin, 33, {32.0f, 10.0f, 32.0f}, level);
        data = ground->GetComponent<Terrain>()->terrainData.get();
    }
    static std::array<glm::vec3, 8> Corners(const SceneObject& box) {
        const auto* c = box.GetComponent<BoxCollider>();
        const Transform& t = box.transform();
        std::array<glm::vec3, 8> out;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 sign(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            out[static_cast<std::size_t>(i)] = t.position() + t.rotation() * (c->center + sign * c->size);
        }
        return out;
    }
};

// A box thrown onto a slope lands, comes to rest on one of its faces lying on the slope, touching
// it, and sleeps; its first contact points out of the slope. Whichever of the two was built first
// (Bullet orders the pair by that) and whether the box is a part offset from its object (a
// compound child) or the body's own shape.
TEST_F(TerrainContactAlgorithmTest, ABoxThrownOntoASlopeRestsFlatOnItAndSleeps) {
    struct Case {
        const char* name;
        bool groundFirst;
        glm::vec3 center;
    };
    for (const Case& c :
         {Case{"ground built first", true, glm::vec3(0.0f)}, Case{"box built first", false, glm::vec3(0.0f)},
          Case{"offset part, ground first", true, glm::vec3(0.3f, 0.0f, -0.2f)},
          Case{"offset part, box first", false, glm::vec3(0.3f, 0.0f, -0.2f)}}) {
        SCOPED_TRACE(c.name);
        // Rising 0.2 per unit along x and 0.05 along z.
        auto plane = [&](glm::vec3 p) {
            return origin.y + 10.0f * (0.05f + 0.02f * (p.x - origin.x) + 0.005f * (p.z - origin.z));
        };
        const glm::vec3 up = glm::normalize(glm::vec3(-0.2f, 1.0f, -0.05f));
        auto makeSlope = [&] {
            MakeGround(0.0f);
            Grid<float> slope(33, 33);
            for (int r = 0; r < 33; ++r)
                for (int col = 0; col < 33; ++col)
                    slope(r, col) = 0.05f + 0.02f * static_cast<float>(col) + 0.005f * static_cast<float>(r);
            data->SetHeights(0, 0, slope);
        };
        if (c.groundFirst) {
            makeSlope();
            Steps(1);
        }
        const glm::vec3 at = origin + glm::vec3(16.2f, 0.0f, 15.7f);
        SceneObject* box = Box("box", {at.x, plane(at) + 2.0f, at.z}, {1.0f, 0.5f, 2.0f}, 1.0f);
        box->GetComponent<BoxCollider>()->center = c.center;
        box->transform().SetRotation(glm::angleAxis(0.4f, glm::normalize(glm::vec3(1.0f, 0.0f, 2.0f))));
        auto* log = box->AddComponent<ContactLog>();
        if (!c.groundFirst) {
            Steps(1);
            makeSlope();
        }
        Seconds(5.0f);

        ASSERT_FALSE(log->collisions.empty());
        EXPECT_GT(glm::dot(log->collisions.front().normal, up), 0.95f);
        EXPECT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
        float facing = 0.0f;
        for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
            facing = std::max(facing, std::abs(glm::dot(box->transform().rotation() * axis, up)));
        EXPECT_GT(facing, 0.995f);
        float lowest = 1e9f;
        for (const glm::vec3& p : Corners(*box))
            lowest = std::min(lowest, (p.y - plane(p)) * up.y);
        EXPECT_NEAR(lowest, 0.0f, 0.05f);
        world.Destroy(box);
        world.Destroy(ground);
        Steps(1);
    }
}

// A sample raised under the middle of a wide box, where none of its corners are: the box is held
// off it rather than settling flat with the peak inside it.
TEST_F(TerrainContactAlgorithmTest, APeakUnderAFaceBetweenTheCornersHoldsTheBox) {
    MakeGround(0.3f);  // surface at y = 5
    Grid<float> peak(1, 1, 0.33f);
    data->SetHeights(16, 16, peak);  // 0.3 above the rest
    const glm::vec3 tip = origin + glm::vec3(16.0f, 3.3f, 16.0f);
    SceneObject* box = Box("box", {tip.x + 0.1f, 6.5f, tip.z - 0.1f}, {3.0f, 1.0f, 3.0f}, 1.0f);
    Seconds(3.0f);
    const glm::vec3 local = glm::inverse(box->transform().rotation()) * (tip - box->transform().position());
    const glm::vec3 inside = glm::vec3(1.5f, 0.5f, 1.5f) - glm::abs(local);
    EXPECT_LT(std::min({inside.x, inside.y, inside.z}), 0.05f) << local.x << "," << local.y << "," << local.z;
}

// Beyond the tile's edge there is no ground: a box there falls past the surface's level.
TEST_F(TerrainContactAlgorithmTest, OffTheTileABoxFalls) {
    MakeGround(0.3f);
    SceneObject* box = Box("box", origin + glm::vec3(-2.0f, 4.0f, 16.0f), glm::vec3(1.0f), 1.0f);
    Seconds(1.0f);
    EXPECT_LT(box->transform().position().y, 3.0f);
}

}  // namespace
