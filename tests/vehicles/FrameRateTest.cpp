#include <cmath>

#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Bomb.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"

namespace {

constexpr float kRates[] = {30.0f, 60.0f, 120.0f};

// The same drag and the same robot at the frame rates a phone, a laptop and the battle's own
// 120 frames a second run at: every turn must come out the same in world time. Each run has a
// world of its own, started afresh, so runs differ only in their frame rate.
class FrameRun : public VehicleWorld {
public:
    void TestBody() override {}

    static float YawOf(const Car& car) {
        return MathUtil::EulerAngles(car.GetComponent<Rigidbody>()->rotation()).y;
    }
    static float PitchOf(const glm::vec3& direction) {
        return glm::degrees(std::asin(std::clamp(glm::normalize(direction).y, -1.0f, 1.0f)));
    }
    static float Turned(float from, float to) { return MathUtil::Wrap360(to - from + 180.0f) - 180.0f; }

    // Body turn and lift of the launch direction (degrees) after a finger on a tank player drags
    // by `by` pixels over 0.1 s at `rate` frames a second.
    std::pair<float, float> Drag(float rate, glm::vec2 by) {
        const float dt = 1.0f / rate;
        input.SetScreenSize(1081, 600);
        SceneObject* o =
            world.Instantiate(*templates.player[1], {100.0f, 50.0f, 100.0f}, glm::quat(1, 0, 0, 0));
        o->GetComponent<Rigidbody>()->useGravity = false;
        auto* player = o->GetComponent<Player>();
        player->crosshair = Crosshair();
        const glm::vec2 from{800.0f, 300.0f};
        input.Down(0, from);
        Frames(2, dt);
        const float yaw = YawOf(*player);
        const float pitch = PitchOf(player->GetGunShootFx());
        const int steps = static_cast<int>(std::lround(0.1f * rate));
        for (int i = 1; i <= steps; ++i) {
            input.Move(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1, dt);
        }
        Frames(static_cast<int>(std::lround(0.1f * rate)), dt);
        input.Up(0, from + by);
        Frames(1, dt);
        const std::pair<float, float> turned{Turned(yaw, YawOf(*player)),
                                             PitchOf(player->GetGunShootFx()) - pitch};
        world.DestroyImmediate(o);
        return turned;
    }

    struct RobotAngles {
        float turnRate = 0.0f;  // body turn from 0.1 to 0.2 s after the robot starts to act
        float liftRate = 0.0f;  // launch elevation gained from 0.5 to 0.6 s after
        float shotYaw = 0.0f;   // its first shell's direction
        float shotPitch = 0.0f;
    };
    // A cannon robot hanging still, an enemy 20 units to its right: what it turns to at `rate`.
    RobotAngles Robot90(float rate) {
        const float dt = 1.0f / rate;
        Random::InitState(99);
        const glm::vec3 at{100.0f, 50.0f, 100.0f};
        Robot* r = Spawn<Robot>(templates.cannons[0], at, 0, "bot_1");
        r->GetComponent<Rigidbody>()->useGravity = false;
        SceneObject* enemy = world.CreateObject("target");
        enemy->layer = Layers::Enemy;
        enemy->AddComponent<BoxCollider>();
        enemy->transform().SetPosition(at + glm::vec3(20.0f, -1.0f, 0.0f));
        Frames(1, dt);
        r->enabled = false;
        // Held until its first search has found the enemy.
        Frames(static_cast<int>(std::lround(1.05f * rate)), dt);
        EXPECT_TRUE(r->FoundEnemy());
        r->enabled = true;
        RobotAngles out;
        float yaw = 0.0f;
        float pitch = 0.0f;
        Bomb* shot = nullptr;
        for (int i = 1; i <= static_cast<int>(3.0f * rate) && !shot; ++i) {
            Frames(1, dt);
            const auto at = [&](float seconds) { return i == static_cast<int>(std::lround(seconds * rate)); };
            if (at(0.1f))
                yaw = YawOf(*r);
            if (at(0.2f))
                out.turnRate = Turned(yaw, YawOf(*r));
            if (at(0.5f))
                pitch = PitchOf(r->GetGunShootFx());
            if (at(0.6f))
                out.liftRate = PitchOf(r->GetGunShootFx()) - pitch;
            for (Bomb* b : world.FindObjectsOfType<Bomb>())
                shot = b;
        }
        EXPECT_NE(shot, nullptr);
        if (shot) {
            const glm::vec3 v = shot->GetComponent<Rigidbody>()->velocity();
            out.shotYaw = glm::degrees(std::atan2(v.x, v.z));
            out.shotPitch = PitchOf(v);
            world.DestroyImmediate(&shot->gameObject());
        }
        world.DestroyImmediate(&r->gameObject());
        world.DestroyImmediate(enemy);
        return out;
    }
};

TEST(FrameRateTest, TheSameDragTurnsAndLiftsAsFarAtEveryFrameRate) {
    // 80 pixels sideways in 0.1 s is 0.3 degrees a pixel; 20 up lifts the gun 6 degrees.
    const std::pair<float, float> sideways = FrameRun().Drag(120.0f, {80.0f, 0.0f});
    const std::pair<float, float> up = FrameRun().Drag(120.0f, {0.0f, 20.0f});
    EXPECT_NEAR(sideways.first, 24.0f, 0.1f);
    EXPECT_NEAR(up.second, 6.0f, 0.1f);
    for (float rate : kRates) {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(FrameRun().Drag(rate, {80.0f, 0.0f}).first, sideways.first, 0.02f * sideways.first);
        EXPECT_NEAR(FrameRun().Drag(rate, {0.0f, 20.0f}).second, up.second, 0.02f * up.second);
    }
}

TEST(FrameRateTest, TheSameRobotTurnsAimsAndFiresAlikeAtEveryFrameRate) {
    const FrameRun::RobotAngles tuned = FrameRun().Robot90(120.0f);
    // 3 degrees a frame at 120 frames a second, the gun 0.3; the shell leaves towards the enemy.
    EXPECT_NEAR(tuned.turnRate, 36.0f, 0.1f);
    EXPECT_NEAR(tuned.liftRate, 3.6f, 0.1f);
    EXPECT_NEAR(tuned.shotYaw, 90.0f, 1.5f);
    for (float rate : kRates) {
        SCOPED_TRACE(rate);
        const FrameRun::RobotAngles a = FrameRun().Robot90(rate);
        EXPECT_NEAR(a.turnRate, tuned.turnRate, 0.02f * tuned.turnRate);
        EXPECT_NEAR(a.liftRate, tuned.liftRate, 0.02f * tuned.liftRate);
        EXPECT_NEAR(a.shotYaw, tuned.shotYaw, 0.02f * tuned.shotYaw);
        EXPECT_NEAR(a.shotPitch, tuned.shotPitch, 0.02f * tuned.shotPitch);
    }
}

}  // namespace
