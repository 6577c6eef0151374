/*
 * Compares the landing point drawn for a shot with the place where the real shell ends. For each
 * slope and power a heightfield is built, a cannon is held still above its middle, the path is
 * predicted from the muzzle, and the same shot is then fired and followed frame by frame. The
 * prediction has to come before the shot and use the same muzzle, direction and power. Ground and
 * explosion are gone before the next case begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/terrain/Grid.h"
#include "platform/terrain/TerrainData.h"
#include "vehicles/Player.h"
#include "widgets/TrajectoryPreview.h"

namespace {

// The player's cannon fires one shell; the preview of that shot is compared with where it bursts.
class TrajectoryPreviewTest : public VehicleWorld {
protected:
    // A heightfield over 200 x 200 units rising by `slope` degrees towards +z, 50 high at z = 100:
    // the ground a battle is fought on.
    SceneObject* Ground(float slope) {
        // 129 samples leave 128 gaps, so row 64 lies exactly at z = 100 and stores 50 / 100 = 0.5.
        // At 12 degrees the far edge is about 71.3 high, still inside the 100-unit range.
        constexpr int kSamples = 129;
        constexpr float kSize = 200.0f, kRange = 100.0f;
        Grid<float> heights(kSamples, kSamples, 0.0f);
        for (int row = 0; row < kSamples; ++row) {
            const float z = kSize * static_cast<float>(row) / (kSamples - 1);
            for (int column = 0; column < kSamples; ++column)
                heights(row, column) = (kSurface + std::tan(glm::radians(slope)) * (z - 100.0f)) / kRange;
        }
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kSamples);
        data->SetSize({kSize, kRange, kSize});
        data->SetHeights(0, 0, heights);
        SceneObject* ground = TerrainCollider::CreateTerrainObject(world, data);
        ground->layer = Layers::Terrain;
        return ground;
    }
    static constexpr float kSurface = 50.0f;
    // Where the preview lands and where the shell burst.
    std::pair<glm::vec3, glm::vec3> FireAt(float power) {
        SceneObject* o =
            world.Instantiate(*templates.player[0], {100.0f, kSurface + 6.0f, 100.0f}, glm::quat(1, 0, 0, 0));
        o->GetComponent<Rigidbody>()->isKinematic = true;  // holds still while it fires
        auto* cannon = o->GetComponent<Player>();
        Frames(1);
        // The power goes in as a fraction of 30, so 20 becomes 0.667. The prediction reads it back
        // through GetPower, and the shell leaves with the same setting.
        cannon->ChangePower(power / 30.0f);
        const TrajectoryPreview::Path path = TrajectoryPreview::Predict(
            cannon->muzzle->position(), cannon->GetGunShootFx() * cannon->GetPower(), physics.gravity(),
            Layers::Mask({"Terrain"}));
        EXPECT_TRUE(path.lands);
        cannon->OpenFire();
        glm::vec3 last{0.0f};
        for (int frame = 0; frame < 8 * 120; ++frame) {
            const std::vector<SceneObject*> shells = world.FindObjectsWithTag("Bullet");
            if (shells.empty())
                break;
            // Taken before each step, so when the shell is gone this holds its position from just
            // before the frame that removed it. The result may fall slightly short of the true
            // impact, which the 1-unit tolerance absorbs. If no shell ever appears it stays at the
            // origin and the comparison fails.
            last = shells.front()->transform().position();
            Frames(1);
        }
        world.Destroy(o);
        Frames(1);
        return {path.landing, last};
    }
};

TEST_F(TrajectoryPreviewTest, LandsWithinAUnitOfTheShellOnFlatGroundAndOnSlopes) {
    struct Case {
        float slope;
        float power;
    };
    // Slope shifts the landing as well as power does: 10 units towards +z the ground is 2.13
    // higher at 12 degrees and 1.76 lower at -10.
    const Case cases[] = {{0.0f, 20.0f}, {0.0f, 26.0f}, {12.0f, 22.0f}, {-10.0f, 18.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slope " + std::to_string(c.slope) + ", power " + std::to_string(c.power));
        SceneObject* ground = Ground(c.slope);
        const auto [predicted, burst] = FireAt(c.power);
        world.Destroy(ground);
        // The burst's explosion lingers 2 s; the next shell must not meet it.
        Seconds(2.5f);
        EXPECT_GT(glm::distance(predicted, glm::vec3(100.0f, kSurface + 6.0f, 100.0f)), 5.0f)
            << "the shot went nowhere";
        EXPECT_LT(glm::distance(predicted, burst), 1.0f)
            << "predicted " << predicted.x << " " << predicted.y << " " << predicted.z << ", burst "
            << burst.x << " " << burst.y << " " << burst.z;
    }
}

}  // namespace
