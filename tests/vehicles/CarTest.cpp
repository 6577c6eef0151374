/*
 * Checks how the player's three vehicle kinds (0 cannon, 1 tank, 2 man) fire, aim, turn, drive and
 * collide, by feeding them stick and finger input and stepping the world. A test calls the
 * fixture's Drive first, which spawns the vehicle and wires its controls; it then sets the stick,
 * calls Drag or fires, and lets frames pass before reading transforms, shells, sounds or the
 * animator. Tests that loop over cases destroy the vehicle at the end of each round, because the
 * next one is spawned at the same place. The finger state is shared by the whole test, so a
 * looping test that drags must also lift the finger and clear the flag.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/anim/Animator.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "support/HeardSounds.h"
#include "vehicles/Bomb.h"
#include "vehicles/Player.h"

namespace {

// The player's vehicles, driven through the joystick and a finger on the right half.
class CarTest : public VehicleWorld {
protected:
    // Spawns the vehicle on a floor with a joystick at rest and a crosshair, then runs one frame
    // with everything wired before the test touches it. Each call creates a new joystick and
    // points the fixture's member at it, so later stick input reaches only vehicles that use the
    // newest one.
    Player* Drive(int kind, const glm::vec3& at = {100.0f, 0.05f, 100.0f}) {
        Floor();
        SceneObject* o = world.Instantiate(*templates.player[kind], at, glm::quat(1, 0, 0, 0));
        Player* p = o->GetComponent<Player>();
        joystick = world.CreateObject("Joystick")->AddComponent<Joystick>();
        p->joystick = joystick;
        p->crosshair = Crosshair();
        Frames(1);
        return p;
    }
    // One frame in which the aiming finger moves by `d` (put down first, one frame earlier).
    void Drag(glm::vec2 d, float dt = kFrame) {
        // The press gets a frame of its own, so the move that follows is measured from a finger
        // already down. Later calls skip this and cost one frame each.
        if (!fingerDown) {
            input.Down(1, finger);
            fingerDown = true;
            Frames(1, dt);
        }
        finger += d;
        input.Move(1, finger);
        Frames(1, dt);
    }
    // Heading in degrees, read from the physics body rather than the transform. It wraps at 360,
    // so callers comparing two readings must unwrap the difference.
    static float Yaw(const Player* p) {
        return MathUtil::EulerAngles(p->GetComponent<Rigidbody>()->rotation()).y;
    }

    Joystick* joystick = nullptr;
    // Starts on the right half of the screen, where a finger aims. Drags add up here and are not
    // undone between cases; only the differences matter.
    glm::vec2 finger{1500.0f, 500.0f};
    // Tells Drag whether to press first. It does not follow input.Up by itself, so it has to be
    // cleared before dragging again after a lift.
    bool fingerDown = false;
};

// The cooldown time reads 0 right after a shot is taken and grows with the steps, so a return to 0
// marks the next accepted request. The cannon's 50 steps of 0.02 s make 1 s; the 10 of the others
// make 0.2 s.
TEST_F(CarTest, FirstShotAtOnceThenOnlyAfterTheCooldownInFixedSteps) {
    struct Case {
        int kind;
        int steps;  // fixed steps of 0.02 s in the cooldown
    };
    for (const Case c : {Case{0, 50}, Case{1, 10}, Case{2, 10}}) {
        SCOPED_TRACE(c.kind);
        Player* p = Drive(c.kind);
        p->OpenFire();
        ASSERT_EQ(p->GetShootCDTime(), 0.0f);
        // If no request is ever taken, the loop ends at 200 steps and the upper bound below fails.
        // The one extra step allowed there leaves room for rounding in the summed step times.
        int steps = 0;
        // Frames of one fixed step each; a request every frame until one is taken.
        while (steps < 200) {
            world.Step(0.02f);
            ++steps;
            p->OpenFire();
            if (p->GetShootCDTime() == 0.0f)
                break;
        }
        EXPECT_GE(steps, c.steps);
        EXPECT_LE(steps, c.steps + 1);
        world.DestroyImmediate(&p->gameObject());
    }
}

TEST_F(CarTest, CooldownImageFillsAtTheShotAndEmptiesWhenReady) {
    Player* p = Drive(0);
    SceneObject* holder = world.CreateObject("cd");
    auto* image = holder->AddComponent<Image>();
    p->shootCDImage = image;
    p->OpenFire();
    world.Step(0.02f);
    // One step of 0.02 s out of the cannon's 1 s cooldown leaves 1 - 0.02 = 0.98 of the image
    // filled.
    EXPECT_NEAR(image->fillAmount, 0.98f, 1e-4f);
    // 60 steps are 1.2 s, past the end of the cooldown, so this also shows that the fill stays at
    // zero once ready.
    for (int i = 0; i < 60; ++i)
        world.Step(0.02f);
    EXPECT_LE(image->fillAmount, 1e-4f);
}

TEST_F(CarTest, ShellsLeaveAtTheirKindsSpeedCarryingTheShooter) {
    struct Case {
        int kind;
        float power;  // slider value
        float speed;
    };
    // The slider scales only the cannon's shell: 2/3 gives 20 and 1 gives 30. The man's shell
    // leaves at 100 even with the slider at 0.
    for (const Case c :
         {Case{0, 2.0f / 3.0f, 20.0f}, Case{0, 1.0f, 30.0f}, Case{1, 1.0f, 100.0f}, Case{2, 0.0f, 100.0f}}) {
        SCOPED_TRACE(c.kind);
        Player* p = Drive(c.kind);
        p->ChangePower(c.power);
        // Shells of earlier rounds may still be flying, so the shot is checked as one more than
        // before, and the last in the list is taken as the new one.
        const std::size_t before = world.FindObjectsOfType<Bomb>().size();
        p->OpenFire();
        std::vector<Bomb*> bombs = world.FindObjectsOfType<Bomb>();
        ASSERT_EQ(bombs.size(), before + 1);
        Bomb* b = bombs.back();
        const glm::vec3 v = b->GetComponent<Rigidbody>()->velocity();
        EXPECT_NEAR(glm::length(v), c.speed, 1e-3f);
        EXPECT_GT(glm::dot(glm::normalize(v), p->GetGunShootFx()), 0.9999f);
        EXPECT_EQ(b->source, "Player");
        EXPECT_EQ(b->team, Layers::Player);
        EXPECT_EQ(b->type, c.kind == 0 ? 0 : 1);
        EXPECT_EQ(b->gameObject().tag, "Bullet");
        world.DestroyImmediate(&p->gameObject());
    }
}

TEST_F(CarTest, DeadVehicleDoesNotFire) {
    Player* p = Drive(1);
    SceneObject* line = world.CreateObject("line");
    line->tag = "DeadLine";
    // A 10-unit box centred on the vehicle overlaps it at once, and the three frames let the
    // contact kill it. The shells are counted only after that.
    line->AddComponent<BoxCollider>()->size = {10, 10, 10};
    line->transform().SetPosition(p->transform().position());
    Frames(3);
    ASSERT_FALSE(p->IsAlive());
    const std::size_t before = world.FindObjectsOfType<Bomb>().size();
    p->OpenFire();
    EXPECT_EQ(world.FindObjectsOfType<Bomb>().size(), before);
}

TEST_F(CarTest, GunLimitsAreTestedOnTheAngleBeforeTheStep) {
    struct Case {
        int kind;
        float angle;  // local y for the cannon, local x for the tank
        float drag;   // pixels up (axisY)
        // One pixel is 0.3 degrees and angles wrap at 0, so the cannon goes from 0 to 359.7. As
        // the limit is tested before the step, the tank at 301 may still rise to 300.7, while at
        // 299 it is refused; from there it can only come down, to 299.3.
        float after;
    };
    // The tank lifts back from anywhere up to 40° down, however far below its lowering limit.
    const Case cases[] = {{0, 49.9f, 1, 49.9f},   {0, 49.9f, -1, 49.6f},  {0, 310.2f, -1, 310.2f},
                          {0, 0.0f, -1, 359.7f},  {1, 25.0f, -1, 25.0f},  {1, 25.0f, 1, 24.7f},
                          {1, 35.0f, 1, 34.7f},   {1, 39.9f, 1, 39.6f},   {1, 40.1f, 1, 40.1f},
                          {1, 299.0f, 1, 299.0f}, {1, 301.0f, 1, 300.7f}, {1, 299.0f, -1, 299.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.angle << " drag " << c.drag);
        Player* p = Drive(c.kind);
        Transform& gun = *p->gun;
        gun.SetLocalEulerAngles(c.kind == 0 ? glm::vec3(0, c.angle, 0) : glm::vec3(c.angle, 0, 0));
        fingerDown = false;
        Drag({0.0f, c.drag});
        Frames(1);  // the turn with the input the drag left
        const glm::vec3 e = gun.localEulerAngles();
        EXPECT_NEAR(c.kind == 0 ? e.y : e.x, c.after, 1e-3f);
        input.Up(1, finger);
        // Lets the release be processed while the vehicle still exists, so the next case starts
        // with no finger down.
        Frames(1);
        world.DestroyImmediate(&p->gameObject());
    }
}

TEST_F(CarTest, PositiveAxisYLiftsALevelLaunchDirection) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        Player* p = Drive(kind);
        // The player's cannon starts raised; levelled, it shows the gun's orientation.
        if (kind == 0)
            p->gun->SetLocalRotation(glm::quat(1, 0, 0, 0));
        const glm::vec3 level = p->GetGunShootFx();
        EXPECT_NEAR(level.y, 0.0f, 1e-5f);
        EXPECT_GT(glm::dot(level, p->transform().forward()), 0.9999f);
        fingerDown = false;
        // For the tank, ten pixels at 0.3 degrees ask for 3 degrees. A drag is turned into motion
        // a frame later, so the last one may not show yet, and 2 degrees is the bound.
        for (int i = 0; i < 10; ++i)
            Drag({0.0f, 1.0f});
        EXPECT_GT(p->GetGunShootFx().y, std::sin(glm::radians(2.0f)));
        input.Up(1, finger);
        Frames(1);
        world.DestroyImmediate(&p->gameObject());
    }
}

// 0.3 degrees a dragged pixel; the clamp is 10 pixels per 120th of a second, so a long frame
// takes a longer drag.
TEST_F(CarTest, BodyTurnsByTheDragClampedPerTunedFrame) {
    for (float dt : {1.0f / 120.0f, 1.0f / 30.0f}) {
        for (float drag : {25.0f, -25.0f, 5.0f}) {
            SCOPED_TRACE(testing::Message() << dt << " " << drag);
            Player* p = Drive(1);
            fingerDown = false;
            // This first drag is left out of the measurement: it puts the finger down and gets the
            // turning under way, so the ten that follow give ten full turns.
            Drag({drag, 0.0f}, dt);
            const float before = Yaw(p);
            for (int i = 0; i < 10; ++i)
                Drag({drag, 0.0f}, dt);
            // Brings the difference into -180 to 180, so crossing north does no harm: from 350 to
            // 20 the raw -330 becomes 30.
            const float turned = MathUtil::Wrap360(Yaw(p) - before + 180.0f) - 180.0f;
            // At 1/120 s the clamp is 10 pixels, so ten drags of 25 turn 10 * 0.3 * 10 = 30
            // degrees. At 1/30 s it is 40, the 25 pass whole and the turn is 75.
            const float most = 10.0f * dt * 120.0f;
            EXPECT_NEAR(turned, 10 * 0.3f * std::clamp(drag, -most, most), 1e-2f);
            input.Up(1, finger);
            Frames(1);
            world.DestroyImmediate(&p->gameObject());
        }
    }
}

TEST_F(CarTest, SmallestDeflectionDrivesAtFullSpeedAndRestStaysPut) {
    Player* p = Drive(0);
    Frames(60);  // settle on the floor
    const glm::vec3 start = p->transform().position();
    const glm::quat wheel = p->wheels[0]->localRotation();
    Seconds(1.0f);
    EXPECT_NEAR(p->transform().position().x, start.x, 1e-3f);
    EXPECT_NEAR(p->transform().position().z, start.z, 1e-3f);
    EXPECT_EQ(p->wheels[0]->localRotation(), wheel);
    // A hundredth of full deflection must still cover 5 units in the second: the stick gives a
    // direction, not a throttle.
    joystick->SetAxes({0.0f, 0.01f});
    Seconds(1.0f);
    EXPECT_NEAR(p->transform().position().z - start.z, 5.0f, 0.1f);
    EXPECT_NE(p->wheels[0]->localRotation(), wheel);
}

TEST_F(CarTest, WheelsTurnAQuarterTurnInAnEighthOfASecondOfDriving) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        Player* p = Drive(kind);
        Frames(60);
        joystick->SetAxes({0.0f, 1.0f});
        // The wheels are already rolling when the first reading is taken, so the 15 frames
        // measured contain no start-up frame. 90 degrees in 0.125 s is 720 degrees a second.
        Frames(2);
        const glm::quat before = p->wheels[0]->localRotation();
        Frames(15);  // 0.125 s at 120 frames a second
        const float turned = glm::degrees(glm::angle(glm::inverse(before) * p->wheels[0]->localRotation()));
        EXPECT_NEAR(turned, 90.0f, 0.5f);
        joystick->SetAxes({0.0f, 0.0f});
        world.DestroyImmediate(&p->gameObject());
    }
}

TEST_F(CarTest, EachKindsShotIsHeardAsASoundOfItsOwn) {
    const std::vector<std::string> shots{"cannonOpenfire", "tankOpenfire", "manOpenfire"};
    // The hit sounds are listened for too, so a shot that also set off one of them would fail the
    // exact comparison below.
    HeardSounds sounds(world,
                       {"cannonOpenfire", "tankOpenfire", "manOpenfire", "cannonHit", "bulletHit", "hit"});
    ASSERT_HEARS(sounds.ready());
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        Player* p = Drive(kind);
        p->OpenFire();
        EXPECT_EQ(sounds.Heard(), std::vector<std::string>{shots[static_cast<std::size_t>(kind)]});
        // Silences the shot so that it is not still playing when the next kind fires.
        for (const std::string& shot : shots)
            AudioManager::instance->Stop(shot);
        world.DestroyImmediate(&p->gameObject());
    }
}

// Two vehicles driven head on stop against each other: their hulls overlap by 0.3 at most.
TEST_F(CarTest, VehiclesDrivenHeadOnStopAgainstEachOther) {
    struct Case {
        int a, b;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{0, 1}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.a << " against " << c.b);
        Player* first = Drive(c.a, {100.0f, 0.05f, 100.0f});
        // Spawned by hand, since a second Drive would lay another floor and replace the joystick.
        // Turned by 180 degrees and sharing the first one's stick, it drives towards the first on
        // the same forward input.
        SceneObject* o =
            world.Instantiate(*templates.player[static_cast<std::size_t>(c.b)], {100.0f, 0.05f, 108.0f},
                              glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        Player* second = o->GetComponent<Player>();
        second->joystick = joystick;
        second->crosshair = first->crosshair;
        joystick->SetAxes({0.0f, 1.0f});
        auto halfLength = [](const Player* p) { return 0.5f * p->GetComponent<BoxCollider>()->size.z; };
        // Deepest overlap so far, negative while the hulls are apart. Half lengths of 2 and 1.5
        // with centres 3.4 apart, for example, would give 0.1. The lower bound of -1 below keeps
        // the test from passing with vehicles that never came near each other.
        float worst = -1e9f;
        // Three seconds are ample: at 5 units a second each, the 8 units between the centres would
        // close in 0.8 s.
        for (int i = 0; i < 120 * 3; ++i) {
            Frames(1);
            const float gap = std::fabs(second->transform().position().z - first->transform().position().z);
            worst = std::max(worst, halfLength(first) + halfLength(second) - gap);
        }
        std::printf("kinds %d and %d: deepest overlap %.2f\n", c.a, c.b, worst);
        EXPECT_LE(worst, 0.3f);
        EXPECT_GT(worst, -1.0f) << "they met";
        joystick->SetAxes({0.0f, 0.0f});
        world.DestroyImmediate(&first->gameObject());
        world.DestroyImmediate(o);
    }
}

TEST_F(CarTest, ManAimingWhileRunningStopsTheAnimatorUntilHeRunsAgain) {
    Player* p = Drive(2);
    auto* anim = p->GetComponent<Animator>();
    joystick->SetAxes({0.0f, 1.0f});
    Frames(3);
    EXPECT_TRUE(anim->enabled);
    EXPECT_TRUE(anim->GetBool("Run"));
    fingerDown = false;
    Drag({0.0f, 2.0f});
    // The stick is let go as the aim begins: that frame still moves, and aims.
    joystick->SetAxes({0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(anim->enabled);
    // The finger rests and the man stands: the animator stays off.
    Frames(3);
    EXPECT_FALSE(anim->enabled);
    // Running again is enough to switch the animator back on, although the finger is still down.
    joystick->SetAxes({1.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(anim->enabled);
}

}  // namespace
