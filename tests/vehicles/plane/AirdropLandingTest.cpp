#include <gtest/gtest.h>

#include "battle/DataManager.h"
#include "content/AirdropContent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/terrain/Terrain.h"
#include "terrain/TerrainChunk.h"
#include "vehicles/Gift.h"

namespace {

TEST(AirdropLandingTest, CratesFallOntoTheHillsAndRestThere) {
    Log::SetEcho(false);
    // A seed whose first crate drops over the tile (the plane's route crosses wider ground).
    Random::InitState(4);
    World world;
    Physics physics(world);
    world.RegisterScene(0, [](World& w) {
        w.CreateObject("DataManager")->AddComponent<DataManager>();
        w.CreateObject("TerrainChunk")->AddComponent<TerrainChunk>()->seed = 4;
        AirdropContent::BuildPlane(w);
    });
    world.LoadSceneNow(0);
    Terrain* terrain = world.FindObjectOfType<Terrain>();
    ASSERT_NE(terrain, nullptr);

    // The first drop comes within 39 s; give the crate time to fall and settle.
    std::vector<Gift*> crates;
    for (int frame = 0; frame < 50 * 50 && crates.empty(); ++frame) {
        world.Step(0.02f);
        crates = world.FindObjectsOfType<Gift>();
    }
    ASSERT_FALSE(crates.empty());
    Transform& crate = crates[0]->transform();
    EXPECT_GT(crate.position().y, 60.0f);  // released at the plane's height, above every hill
    // While over the tile the crate falls to the ground and never sinks into it (it may roll on).
    bool landed = false;
    for (int frame = 0; frame < 6 * 50; ++frame) {
        world.Step(0.02f);
        glm::vec3 p = crate.position();
        if (p.x < 1 || p.x > 199 || p.z < 1 || p.z > 199)
            break;
        float clearance = p.y - terrain->SampleHeight(p);
        ASSERT_GT(clearance, -0.5f) << "the crate went into the ground at frame " << frame;
        landed = landed || clearance < 1.5f;
    }
    EXPECT_TRUE(landed);
}

}  // namespace
