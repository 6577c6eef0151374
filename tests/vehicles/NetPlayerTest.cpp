#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Bomb.h"
#include "vehicles/NetPlayer.h"
#include "vehicles/Player.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Vehicles driven by controls from elsewhere, given values no touch screen can produce.
class NetPlayerTest : public VehicleWorld {
protected:
    NetPlayer* Drive(int kind) {
        Floor();
        SceneObject* templ = kind == 0   ? templates.netCannons[0]
                             : kind == 1 ? templates.netTanks[1]
                                         : templates.netMans[0];
        NetPlayer* p = Spawn<NetPlayer>(templ, {100.0f, 0.05f, 100.0f}, 1, "someone");
        Frames(1);
        return p;
    }
    static float Yaw(const Car* c) {
        return MathUtil::EulerAngles(c->GetComponent<Rigidbody>()->rotation()).y;
    }
};

// Any deflection drives at the vehicle's one speed, never faster, and sideways only as the
// joystick would; a stick that is no number stands still.
TEST_F(NetPlayerTest, TheStickDrivesAtFullSpeedAndNoFaster) {
    struct Case {
        glm::vec2 stick;
        glm::vec3 direction;  // the vehicle faces +z
    };
    const Case cases[] = {
        {{0.01f, 0.0f}, {1, 0, 0}},  {{1e9f, 0.0f}, {1, 0, 0}},
        {{0.0f, -1e9f}, {0, 0, -1}}, {{1e9f, 1e9f}, glm::normalize(glm::vec3(1, 0, 1))},
        {{kNaN, kNaN}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
        NetPlayer* p = Drive(1);
        p->SetControls({c.stick, 0.0f, 0.0f, 0.0f, false});
        Frames(1);
        const glm::vec3 from = p->transform().position();
        Seconds(1.0f);
        const glm::vec3 moved = p->transform().position() - from;
        EXPECT_NEAR(moved.x, c.direction.x * 5.0f, 0.1f);
        EXPECT_NEAR(moved.z, c.direction.z * 5.0f, 0.1f);
        world.DestroyImmediate(&p->gameObject());
    }
}

// The body turns at most as fast as the fastest drag at the highest aiming sensitivity.
TEST_F(NetPlayerTest, TurnsAreClampedToTheFastestDrag) {
    struct Case {
        float turn;
        float degreesPerFrame;
    };
    const float fastest = NetPlayer::kMaxTurnInput * 0.3f;
    for (const Case c :
         {Case{1e6f, fastest}, Case{-1e6f, -fastest}, Case{0.5f, fastest * 0.5f}, Case{kNaN, 0.0f}}) {
        SCOPED_TRACE(c.turn);
        NetPlayer* p = Drive(1);
        p->SetControls({{0.0f, 0.0f}, c.turn, 0.0f, 0.0f, false});
        Frames(2);
        const float before = Yaw(p);
        Frames(1);
        EXPECT_NEAR(std::remainder(Yaw(p) - before, 360.0f), c.degreesPerFrame, 1e-2f);
        world.DestroyImmediate(&p->gameObject());
    }
}

// Fire held shoots as often as the cooldown allows and never more; a cannon's shells leave no
// faster than its most power.
TEST_F(NetPlayerTest, FireHeldKeepsTheCooldownAndPowerItsLimit) {
    struct Case {
        int kind;
        float power;
        int shotsInOneSecond;
        float speed;
    };
    for (const Case c : {Case{1, 1.0f, 5, 100.0f}, Case{0, 1e6f, 1, 30.0f}, Case{0, -5.0f, 1, 0.0f}}) {
        SCOPED_TRACE(c.kind);
        NetPlayer* p = Drive(c.kind);
        int shots = 0;
        const int listener = Car::onFired.AddListener([&](Car* shooter, Bomb*, glm::vec3 velocity) {
            if (shooter != p)
                return;
            ++shots;
            EXPECT_NEAR(glm::length(velocity), c.speed, 1e-3f);
        });
        p->SetControls({{0.0f, 0.0f}, 0.0f, 0.0f, c.power, true});
        Seconds(0.99f);
        Car::onFired.RemoveListener(listener);
        EXPECT_EQ(shots, c.shotsInOneSecond);
        world.DestroyImmediate(&p->gameObject());
    }
}

}  // namespace
