#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "vehicles/Player.h"
#include "widgets/TrajectoryPreview.h"

namespace {

// The player's cannon fires one shell; the preview of that shot is compared with where it bursts.
class TrajectoryPreviewTest : public VehicleWorld {
protected:
    // Ground tilted by `slope` degrees about x (rising towards +z), its surface through (100, 0, 100).
    // A box of moderate size: Bullet's ray test misses short rays on very large boxes.
    SceneObject* Ground(float slope) {
        SceneObject* ground = world.CreateObject("Ground");
        ground->layer = Layers::Terrain;
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = {160.0f, 2.0f, 160.0f};
        box->center = {0.0f, -1.0f, 0.0f};
        ground->transform().SetPosition({100.0f, 0.0f, 100.0f});
        ground->transform().SetRotation(MathUtil::Euler(-slope, 0.0f, 0.0f));
        return ground;
    }
    // Where the preview lands and where the shell burst.
    std::pair<glm::vec3, glm::vec3> FireAt(float power) {
        SceneObject* o =
            world.Instantiate(*templates.player[0], {100.0f, 6.0f, 100.0f}, glm::quat(1, 0, 0, 0));
        o->GetComponent<Rigidbody>()->isKinematic = true;  // holds still while it fires
        auto* cannon = o->GetComponent<Player>();
        Frames(1);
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
    const Case cases[] = {{0.0f, 20.0f}, {0.0f, 28.0f}, {12.0f, 20.0f}, {-10.0f, 24.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slope " + std::to_string(c.slope) + ", power " + std::to_string(c.power));
        SceneObject* ground = Ground(c.slope);
        const auto [predicted, burst] = FireAt(c.power);
        world.Destroy(ground);
        // The burst's explosion lingers 2 s; the next shell must not meet it.
        Seconds(2.5f);
        EXPECT_GT(glm::distance(predicted, glm::vec3(100.0f, 6.0f, 100.0f)), 5.0f) << "the shot went nowhere";
        EXPECT_LT(glm::distance(predicted, burst), 1.0f)
            << "predicted " << predicted.x << " " << predicted.y << " " << predicted.z << ", burst "
            << burst.x << " " << burst.y << " " << burst.z;
    }
}

}  // namespace
