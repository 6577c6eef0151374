/*
 * Tests the vehicle templates as built, without any battle around them. One test swings the gun of
 * each template through its travel and looks for the vehicle's own colliders at the muzzle. The
 * other lets the player's cannon settle on tilted ground, fires once at its defaults, and measures
 * how far off the shell bursts and whether the cannon kept its health. Both use one world for all
 * their cases, so each case clears away its objects before the next.
 */
#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"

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
        // There is no floor here, so without this the vehicle would start to fall.
        o->GetComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        Car* car = o->GetComponent<Car>();
        const float radius = car->type == 0 ? 0.15f : 0.06f;
        for (float angle = -60.0f; angle <= 60.0f; angle += 10.0f) {
            // Negative angles are brought into the 0 to 360 range, -60 becoming 300. The gun turns
            // about y for type 0, x for type 1 and z for the rest, which also keep a turn of -90
            // about y.
            const float a = MathUtil::Wrap360(angle);
            car->gun->SetLocalEulerAngles(car->type == 0   ? glm::vec3(0, a, 0)
                                          : car->type == 1 ? glm::vec3(a, 0, 0)
                                                           : glm::vec3(0, -90, a));
            EXPECT_TRUE(
                Physics::OverlapSphere(car->muzzle->position(), radius, Layers::Mask({"Player"})).empty())
                << "gun at " << angle;
        }
        // The next vehicle appears at the same spot and on the same layer, so one left behind
        // would be found by its overlap query.
        world.DestroyImmediate(o);
    }
}

// A player's cannon at its starting elevation and power, on ground that rises, falls or leans
// across it: its first shell bursts well away and the shooter is unhurt.
TEST_F(TemplatesTest, PlayerCannonsFirstShellAtItsDefaultsBurstsWellAwayOnAnySlope) {
    struct Slope {
        float pitch;  // rising ahead when positive
        float roll;
    };
    for (const Slope slope : {Slope{0, 0}, Slope{20, 0}, Slope{30, 0}, Slope{-30, 0}, Slope{0, 30}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << slope.pitch << " roll " << slope.roll);
        SceneObject* ground = Floor();
        ground->transform().SetPosition({100, 0, 100});
        // A positive turn about x lowers the +z side, so the pitch is negated to make the ground
        // rise ahead: at 20 degrees it is 3.64 higher 10 units on. The floor's top passes through
        // its pivot, so the ground under the cannon stays at y = 0.
        ground->transform().SetRotation(MathUtil::AngleAxis(-slope.pitch, {1, 0, 0}) *
                                        MathUtil::AngleAxis(slope.roll, {0, 0, 1}));
        SceneObject* o = world.Instantiate(*templates.player[0], {100, 1.5f, 100}, glm::quat(1, 0, 0, 0));
        Player* cannon = o->GetComponent<Player>();
        // The cannon drops from 1.5 units up and settles first; the distance is measured from
        // where it came to rest.
        Seconds(1.0f);
        const glm::vec3 from = o->transform().position();
        cannon->OpenFire();
        Explosion* burst = nullptr;
        for (int i = 0; i < 120 * 6 && !burst; ++i) {
            Frames(1);
            const std::vector<Explosion*> bursts = world.FindObjectsOfType<Explosion>();
            burst = bursts.empty() ? nullptr : bursts.front();
        }
        ASSERT_NE(burst, nullptr);
        const glm::vec3 at = burst->transform().position();
        EXPECT_GE(glm::length(glm::vec2(at.x - from.x, at.z - from.z)), 15.0f);
        // Gives the blast time to do its harm before the health is read.
        Seconds(0.5f);
        EXPECT_EQ(cannon->GetHealth(), 100.0f);
        world.DestroyImmediate(o);
        world.DestroyImmediate(ground);
        // The search above takes whatever explosion it finds first, so one left over from this
        // slope would pass for the next shell's burst.
        for (Explosion* e : world.FindObjectsOfType<Explosion>())
            world.DestroyImmediate(&e->gameObject());
    }
}

}  // namespace
