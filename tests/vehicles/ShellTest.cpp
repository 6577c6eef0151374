#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/physics/Rigidbody.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"

namespace {

class ShellTest : public VehicleWorld {};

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
