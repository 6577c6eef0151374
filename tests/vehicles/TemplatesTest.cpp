#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"

namespace {

class TemplatesTest : public VehicleWorld {};

// Shells get no exemption from the player's own vehicle, so a muzzle must clear its vehicle
// over the whole travel of its gun.
TEST_F(TemplatesTest, EveryMuzzleLiesOutsideItsOwnVehicle) {
    std::vector<SceneObject*> all = templates.player;
    for (auto* list : {&templates.cannons, &templates.tanks, &templates.mans})
        all.insert(all.end(), list->begin(), list->end());
    for (SceneObject* templ : all) {
        SCOPED_TRACE(templ->name);
        SceneObject* o = world.Instantiate(*templ, {100, 50, 100}, glm::quat(1, 0, 0, 0));
        o->layer = Layers::Player;
        o->GetComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        Car* car = o->GetComponent<Car>();
        const float radius = car->type == 0 ? 0.15f : 0.06f;
        for (float angle = -60.0f; angle <= 60.0f; angle += 10.0f) {
            const float a = MathUtil::Wrap360(angle);
            car->gun->SetLocalEulerAngles(car->type == 0   ? glm::vec3(0, a, 0)
                                          : car->type == 1 ? glm::vec3(a, 0, 0)
                                                           : glm::vec3(0, -90, a));
            EXPECT_TRUE(
                Physics::OverlapSphere(car->muzzle->position(), radius, Layers::Mask({"Player"})).empty())
                << "gun at " << angle;
        }
        world.DestroyImmediate(o);
    }
}

}  // namespace
