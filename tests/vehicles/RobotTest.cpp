#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"
#include "vehicles/Robot.h"

namespace {

constexpr float kG = 9.81f;

// The apex is given as a height above the higher of the two ends. Rise and fall each follow from
// free fall: the upward speed is sqrt(2 * g * rise), and the level speed is the distance over the
// time of rise plus fall. In the first case that is 2 * 1.01 s for 30 units, or 14.86.
TEST(RobotLob, WorkedExamples) {
    // 30 units away at muzzle height, apex 5: rise = fall = 5.
    const glm::vec3 v = Robot::LobVelocity({0, 0, 0}, {0, 0, 30}, 5.0f, kG);
    EXPECT_NEAR(v.z, 14.86f, 0.01f);
    EXPECT_NEAR(v.y, 9.90f, 0.01f);
    EXPECT_NEAR(glm::length(v), 17.86f, 0.01f);
    // 4 above the muzzle, apex 2: rise 6, fall 2.
    const glm::vec3 up = Robot::LobVelocity({0, 0, 0}, {10, 4, 0}, 2.0f, kG);
    // Free fall over a height h takes sqrt(2h / g), so rising 6 and falling 2 gives the roots of
    // 12 / g and 4 / g, about 1.74 s in all.
    const float t = std::sqrt(12.0f / kG) + std::sqrt(4.0f / kG);
    EXPECT_NEAR(up.y, std::sqrt(2.0f * kG * 6.0f), 1e-4f);
    EXPECT_NEAR(up.x, 10.0f / t, 1e-4f);
    // A target below: the apex lies above the muzzle.
    const glm::vec3 down = Robot::LobVelocity({0, 4, 0}, {10, 0, 0}, 2.0f, kG);
    // Rise 2 and fall 6 only swap the two parts of the flight above, so t serves again.
    EXPECT_NEAR(down.y, std::sqrt(2.0f * kG * 2.0f), 1e-4f);
    EXPECT_NEAR(down.x, 10.0f / t, 1e-4f);
}

class RobotTest : public VehicleWorld {
protected:
    // A robot that hangs still in the air: its frame step is switched off after its start, so
    // only the once-a-second search acts.
    Robot* Still(SceneObject* templ, int team, float yaw = 0.0f) {
        Robot* r = Spawn<Robot>(templ, at, team, team == 0 ? "bot_1" : "bot_10", yaw);
        r->GetComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        r->enabled = false;
        return r;
    }
    SceneObject* Enemy(const glm::vec3& offset, int layer = Layers::Enemy) {
        SceneObject* e = world.CreateObject("target");
        e->layer = layer;
        e->AddComponent<BoxCollider>();
        e->transform().SetPosition(at + offset);
        return e;
    }
    // Up to the first search, 1 s after the start.
    void FirstSearch() { Frames(120); }
    // A box on the enemy layer, for a cannon to lob at.
    SceneObject* BoxTarget(const glm::vec3& position) {
        SceneObject* t = world.CreateObject("target");
        t->layer = Layers::Enemy;
        t->AddComponent<BoxCollider>()->size = {2, 1, 2};
        t->transform().SetPosition(position);
        return t;
    }

    // Over 6 s the robot fires at least twice, first within 3 s and never 3 s apart.
    void ExpectShotsAtMostThreeSecondsApart(const Robot& r) {
        std::vector<float> shots;
        for (int i = 0; i < 120 * 6; ++i) {
            Frames(1);
            if (r.GetShootCDTime() == 0.0f)
                shots.push_back(static_cast<float>(i + 1) * kFrame);
        }
        ASSERT_GE(shots.size(), 2u);
        EXPECT_LT(shots[0], 3.0f);
        for (std::size_t i = 1; i < shots.size(); ++i)
            EXPECT_LT(shots[i] - shots[i - 1], 3.0f);
    }

    // Each test gets a fresh fixture, so a change lasts only to the end of that test; a loop that
    // changes it has to put it back for its next round.
    glm::vec3 at{100.0f, 50.0f, 100.0f};
};

TEST_F(RobotTest, LabelsShowTheNameAndBarInTheTeamsColour) {
    const glm::vec4 green{0, 1, 0, 1}, red{1, 0, 0, 1};
    for (int team : {0, 1}) {
        SCOPED_TRACE(team);
        Robot* r = Still(templates.tanks[team], team);
        // Child 0 of the label carries the name. Child 1 is the bar, whose own first child holds
        // the image that takes the team's colour.
        Transform& label = *r->GetCanvas();
        const Text& name = *label.GetChild(0)->gameObject().GetComponent<Text>();
        const Image& bar = *label.GetChild(1)->GetChild(0)->gameObject().GetComponent<Image>();
        EXPECT_EQ(name.text, team == 0 ? "bot_1" : "bot_10");
        EXPECT_EQ(name.color, team == 0 ? green : red);
        EXPECT_EQ(bar.color, team == 0 ? green : red);
        world.DestroyImmediate(&r->gameObject());
    }
}

TEST_F(RobotTest, SearchTargetsTheNearestHaltsAtMediumRangeAndFleesWhenTooClose) {
    struct Case {
        std::vector<glm::vec3> enemies;
        int target;  // index into enemies, -1 for none
        bool halted;
        bool flees;
    };
    // The rows pin both edges of the halting range: at exactly 10 the robot flees and at 10.01 it
    // halts, at 29.99 it halts and at 30 it drives on towards its target.
    const Case cases[] = {
        {{{0, 0, 25}, {20, 0, 0}}, 1, true, false},  // nearest, not first
        {{{20, 0, 0}, {0, 0, 20}}, 0, true, false},  // equally near: the first
        {{{10, 0, 0}}, 0, false, true},
        {{{10.01f, 0, 0}}, 0, true, false},
        {{{30, 0, 0}}, 0, false, false},
        {{{29.99f, 0, 0}}, 0, true, false},
    };
    for (const Case& c : cases) {
        Robot* r = Still(templates.tanks[0], 0);
        // Offsets such as 10 and 10.01 differ by a hair, so they are laid out from where the robot
        // really is after its first frame.
        at = r->transform().position();
        std::vector<SceneObject*> enemies;
        for (const glm::vec3& e : c.enemies)
            enemies.push_back(Enemy(e));
        // A message left by an earlier row would otherwise pass for one from this search.
        Log::Clear();
        FirstSearch();
        const glm::vec3 target = enemies[c.target]->transform().position();
        SCOPED_TRACE(testing::Message() << "nearest at " << target.x - at.x << ", " << target.z - at.z);
        // (0, 0, 1) means driving ahead and zero means halted. A fleeing robot drives as well, but
        // reports no enemy and aims at the target's mirror point: from x 100 with a target at x
        // 110 it heads for x 90.
        EXPECT_EQ(r->GetMoveVec(), c.halted ? glm::vec3(0) : glm::vec3(0, 0, 1));
        EXPECT_EQ(r->FoundEnemy(), !c.flees);
        EXPECT_EQ(r->GetAim(), c.flees ? 2.0f * at - target : target);
        EXPECT_EQ(Log::Contains("距离太近，滚远点！"), c.flees);
        world.DestroyImmediate(&r->gameObject());
        for (SceneObject* e : enemies)
            world.DestroyImmediate(e);
        at = {100.0f, 50.0f, 100.0f};
    }
}

// Team 0 looks for vehicles on the Enemy layer and team 1 for those on the Player layer. The two
// near objects are on other layers and the right one is 45 units away, so each search has to come
// back empty and pick a roaming point instead.
TEST_F(RobotTest, SearchSeesOnlyTheOtherTeamsLayerAndRoamsWithoutOne) {
    for (int team : {0, 1}) {
        SCOPED_TRACE(team);
        Robot* r = Still(templates.tanks[team], team);
        // A team mate and a dead vehicle nearby, an enemy out of reach.
        const std::vector<SceneObject*> others{Enemy({15, 0, 0}, team == 0 ? Layers::Player : Layers::Enemy),
                                               Enemy({0, 0, 15}, Layers::Default),
                                               Enemy({0, 0, 45}, team == 0 ? Layers::Enemy : Layers::Player)};
        // The roaming area depends on the team: both share x 50 to 150, but team 0 gets the z
        // range from 90 up and team 1 the one up to 90.
        const glm::vec2 zRange = team == 0 ? glm::vec2(90, 170) : glm::vec2(10, 90);
        // Five seconds cover several searches, so the bounds are held against more than one
        // roaming point.
        for (int second = 0; second < 5; ++second) {
            Frames(120);
            EXPECT_FALSE(r->FoundEnemy());
            EXPECT_EQ(r->GetMoveVec(), glm::vec3(0, 0, 1));
            const glm::vec3 aim = r->GetAim();
            EXPECT_GE(aim.x, 50.0f);
            EXPECT_LE(aim.x, 150.0f);
            EXPECT_GE(aim.z, zRange.x);
            EXPECT_LE(aim.z, zRange.y);
            EXPECT_EQ(aim.y, 0.0f);
        }
        world.DestroyImmediate(&r->gameObject());
        for (SceneObject* o : others)
            world.DestroyImmediate(o);
    }
}

TEST_F(RobotTest, MediumRangeKeepsDrivingWhenTheBarrelPointsIntoTheGround) {
    Floor();
    // Set before the robot and its target are placed, so that both are at floor level.
    at.y = 0.0f;
    Robot* r = Still(templates.tanks[0], 0);
    r->gun->SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    Enemy({0, 0, 20});
    FirstSearch();
    EXPECT_TRUE(r->FoundEnemy());
    EXPECT_EQ(r->GetMoveVec(), glm::vec3(0, 0, 1));
    EXPECT_TRUE(Log::Contains("打到地上了..."));
}

TEST_F(RobotTest, TargetOnTheForwardBackwardLineTurnsRight) {
    for (float yaw : {0.0f, 90.0f}) {
        // Placed so that its first roaming point (the origin) lies straight behind it too: it has
        // not turned either way before the enemy is found.
        at = yaw == 0.0f ? glm::vec3(0.0f, 50.0f, 100.0f) : glm::vec3(100.0f, 50.0f, 0.0f);
        Robot* r = Still(templates.tanks[0], 0, yaw);
        const float heading = r->transform().eulerAngles().y;
        const glm::vec3 behind = -r->transform().forward() * 20.0f;
        Enemy(behind);
        FirstSearch();
        ASSERT_TRUE(r->FoundEnemy());
        r->enabled = true;
        Frames(1);
        EXPECT_EQ(r->GetAxisX(), Robot::kTurnInput);
        EXPECT_GT(MathUtil::Wrap360(r->transform().eulerAngles().y - heading + 180.0f) - 180.0f, 0.0f);
        world.DestroyImmediate(&r->gameObject());
    }
}

TEST_F(RobotTest, AHaltedRobotLinesUpOnATargetBetweenItsTurnStepsAndFires) {
    // A frame turns the body by whole steps of input times speed; targets whose bearing lies
    // between two steps, either side, must still be lined up with and shot at.
    for (float steps : {0.5f, 1.5f, -2.5f, 7.5f}) {
        SCOPED_TRACE(steps);
        Robot* r = Still(templates.tanks[0], 0);
        // Taken relative to `at`, because Enemy adds `at` again.
        const glm::vec3 muzzle = r->muzzle->position() - at;
        // The bearing is a multiple of one frame's turn in degrees, positive to the right of +z.
        // At 0.5 the target lies half a step to the right, so facing straight on and turning one
        // step both miss its centre by half a step; -2.5 lies between the second and third step to
        // the left.
        const float a = glm::radians(steps * Robot::kTurnInput * r->GetSpeedR());
        SceneObject* enemy =
            Enemy({muzzle.x + 20.0f * std::sin(a), muzzle.y, muzzle.z + 20.0f * std::cos(a)});
        FirstSearch();
        ASSERT_TRUE(r->FoundEnemy());
        r->enabled = true;
        bool fired = false;
        // Gives up after 600 frames, or 5 s, so a robot swinging to and fro without firing fails
        // the test.
        for (int i = 0; i < 600 && !fired; ++i) {
            Frames(1);
            fired = !world.FindObjectsOfType<Bomb>().empty();
        }
        EXPECT_TRUE(fired);
        // A shell left over would count as the next robot's shot.
        for (Bomb* b : world.FindObjectsOfType<Bomb>())
            world.DestroyImmediate(&b->gameObject());
        world.DestroyImmediate(&r->gameObject());
        world.DestroyImmediate(enemy);
    }
}

TEST_F(RobotTest, TankLevelsItsGunOnATargetAheadAtMuzzleHeightAndFires) {
    Robot* r = Still(templates.tanks[0], 0);
    // The muzzle height is read before the gun is tipped 10 degrees down, so the target sits level
    // with the untipped muzzle.
    const glm::vec3 muzzle = r->muzzle->position();
    r->gun->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    Enemy({0.0f, muzzle.y - at.y, 20.0f});
    FirstSearch();
    r->enabled = true;
    Bomb* shot = nullptr;
    for (int i = 0; i < 240 && !shot; ++i) {
        Frames(1);
        std::vector<Bomb*> bombs = world.FindObjectsOfType<Bomb>();
        if (!bombs.empty())
            shot = bombs.front();
    }
    ASSERT_NE(shot, nullptr);
    const glm::vec3 v = shot->GetComponent<Rigidbody>()->velocity();
    // The ratio is the sine of the shot's elevation, so 0.01 allows about 0.6 degrees either way.
    // It is read in the frame the shell is first seen, before gravity can bend its path much.
    EXPECT_LT(std::fabs(v.y / glm::length(v)), 0.01f);
    EXPECT_EQ(shot->source, "bot_1");
    EXPECT_TRUE(Log::Contains("停止"));
}

TEST_F(RobotTest, CannonLobLandsNearAStationaryTarget) {
    Floor();
    // Within the halting range, so the robot stands while it aims (beyond it, it drives on).
    for (float d : {12.0f, 20.0f, 29.0f}) {
        SCOPED_TRACE(d);
        Random::InitState(static_cast<unsigned>(d));
        const std::string name = "bot_" + std::to_string(static_cast<int>(d));
        Robot* r = Spawn<Robot>(templates.cannons[0], {100, 0.05f, 100}, 0, name);
        SceneObject* target = BoxTarget({100, 0.5f, 100 + d});
        // Held still until its first search, so the target lies d away when found.
        Frames(1);
        r->enabled = false;
        FirstSearch();
        r->enabled = true;
        bool landed = false;
        glm::vec3 where{0.0f};
        for (int i = 0; i < 120 * 10 && !landed; ++i) {
            Frames(1);
            for (Explosion* e : world.FindObjectsOfType<Explosion>()) {
                if (e->source != name)
                    continue;
                where = e->transform().position();
                landed = true;
            }
        }
        ASSERT_TRUE(landed);
        EXPECT_LT(glm::length(glm::vec2(where.x - 100.0f, where.z - (100.0f + d))), 2.0f);
        world.DestroyImmediate(&r->gameObject());
        world.DestroyImmediate(target);
        // Shells and bursts still about would meet the next robot's first shell.
        for (Bomb* b : world.FindObjectsOfType<Bomb>())
            world.DestroyImmediate(&b->gameObject());
        for (Explosion* e : world.FindObjectsOfType<Explosion>())
            world.DestroyImmediate(&e->gameObject());
    }
}

// A standing cannon robot lobs every shell over an apex a random 1 to 5 units above the higher of
// its muzzle and its target: the apexes its shells fly through spread over that range.
TEST_F(RobotTest, CannonLobsPeakOneToFiveUnitsAboveMuzzleOrTarget) {
    Floor();
    Random::InitState(7);
    Robot* r = Spawn<Robot>(templates.cannons[0], {100, 0.05f, 100}, 0, "bot_7");
    SceneObject* target = BoxTarget({100, 0.5f, 125});
    Frames(1);
    r->enabled = false;
    FirstSearch();
    r->enabled = true;
    // Each shell in flight: the higher of muzzle and target at its launch, and its highest point.
    struct Flight {
        Ref<SceneObject> shell;
        float base;
        float top;
    };
    std::vector<Flight> flights;
    std::vector<float> apexes;
    for (int i = 0; i < 120 * 30 && apexes.size() < 8; ++i) {
        Frames(1);
        for (const Bomb* b : world.FindObjectsOfType<Bomb>()) {
            const float y = b->transform().position().y;
            auto it = std::find_if(flights.begin(), flights.end(), [&](const Flight& f) {
                return f.shell && f.shell.Get() == &b->gameObject();
            });
            if (it == flights.end())
                flights.push_back({&b->gameObject(),
                                   std::max(r->muzzle->position().y, target->transform().position().y), y});
            else
                it->top = std::max(it->top, y);
        }
        for (auto it = flights.begin(); it != flights.end();) {
            if (it->shell) {
                ++it;
                continue;
            }
            apexes.push_back(it->top - it->base);
            it = flights.erase(it);
        }
    }
    ASSERT_GE(apexes.size(), 8u);
    for (float apex : apexes) {
        EXPECT_GE(apex, 1.0f - 0.1f);
        EXPECT_LE(apex, 5.0f + 0.1f);
    }
    const auto [low, high] = std::minmax_element(apexes.begin(), apexes.end());
    EXPECT_GT(*high - *low, 1.5f) << "the apex is drawn anew for each shot";
}

// A target close and high up needs a lob steeper than the cannon's 50° gun limit; the robot
// takes the steepest shot its gun allows instead of holding the gun against the limit.
TEST_F(RobotTest, CannonFacingATargetBeyondItsGunLimitFiresAgainWithinThreeSeconds) {
    Floor();
    Robot* r = Spawn<Robot>(templates.cannons[0], {100, 0.05f, 100}, 0, "bot_3");
    SceneObject* target = BoxTarget({100, 6.5f, 112});
    Frames(1);
    r->enabled = false;
    FirstSearch();
    ASSERT_TRUE(r->FoundEnemy());
    const glm::vec3 lob = Robot::LobVelocity(r->muzzle->position(), target->transform().position(), 1.0f, kG);
    ASSERT_GT(glm::degrees(std::atan2(lob.y, glm::length(glm::vec2(lob.x, lob.z)))), 50.0f)
        << "even the flattest lob must lie beyond the gun's limit";
    r->enabled = true;
    ExpectShotsAtMostThreeSecondsApart(*r);
}

// A slope can lean the shot a tank wants below what its gun reaches: it fires as far down as the
// gun goes rather than waiting at its limit for ever.
TEST_F(RobotTest, TankFacingATargetBelowItsGunLimitFiresAgainWithinThreeSeconds) {
    Floor();
    Robot* r = Spawn<Robot>(templates.tanks[0], {100, 0.05f, 100}, 0, "bot_3");
    BoxTarget({100, -11.0f, 112});
    Frames(1);
    r->enabled = false;
    FirstSearch();
    ASSERT_TRUE(r->FoundEnemy());
    r->enabled = true;
    ExpectShotsAtMostThreeSecondsApart(*r);
}

TEST(RobotLob, AtAGivenElevationPassesThroughTheTarget) {
    glm::vec3 v;
    ASSERT_TRUE(Robot::LobAtElevation({0, 0, 0}, {0, 6, 12}, 48.0f, kG, v));
    EXPECT_NEAR(glm::degrees(std::atan2(v.y, v.z)), 48.0f, 1e-3f);
    // Time to cover the 12 units on the level, about 1.22 s; the height reached by then has to be
    // the target's 6.
    const float t = 12.0f / v.z;
    EXPECT_NEAR(v.y * t - 0.5f * kG * t * t, 6.0f, 1e-3f);
    // A straight line at 48 degrees is only about 11.1 up after 10 units, and gravity pulls a
    // shell below that line, so no speed reaches 12.
    EXPECT_FALSE(Robot::LobAtElevation({0, 0, 0}, {0, 12, 10}, 48.0f, kG, v)) << "too steeply above";
}

}  // namespace

// A robot holds fire while a team mate stands in its shot's way, or where its lob comes down,
// and fires once the mate has gone; a cannon takes no lob that bursts on itself.
TEST_F(RobotTest, HoldsFireWhileAMateStandsInTheShotsWayOrItsOwnBurstWouldReachIt) {
    struct Case {
        const char* what;
        int kind;
        glm::vec3 mate;  // from the robot, on its own layer; none when y < 0
        glm::vec3 wall;  // centre of a 10 x 6 x 1 wall of ground; none when y < 0
        bool holds;
    };
    const Case cases[] = {
        {"tank, mate 1 off the line midway", 1, {1, 0.5f, 10}, {0, -1, 0}, true},
        {"tank, mate 2.5 off the line near the muzzle", 1, {2.5f, 0.5f, 4}, {0, -1, 0}, true},
        {"tank, mate 5 off the line", 1, {5, 0.5f, 10}, {0, -1, 0}, false},
        {"tank, mate behind", 1, {0, 0.5f, -6}, {0, -1, 0}, false},
        {"cannon, mate 2 beside the target", 0, {2, 0.5f, 20}, {0, -1, 0}, true},
        {"cannon, mate 10 aside", 0, {10, 0.5f, 10}, {0, -1, 0}, false},
        {"cannon, a wall just ahead", 0, {0, -1, 0}, {0, 3, 5}, true},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Random::InitState(7);
        const glm::vec3 base{100, 0.05f, 100};
        Robot* r = Spawn<Robot>(c.kind == 0 ? templates.cannons[0] : templates.tanks[0], base, 0, "bot_1");
        SceneObject* target = world.CreateObject("target");
        target->layer = Layers::Enemy;
        target->AddComponent<BoxCollider>()->size = {2, 1, 2};
        target->transform().SetPosition(base + glm::vec3(0, 0.45f, 20));
        SceneObject* blocker = nullptr;
        if (c.mate.y >= 0.0f) {
            blocker = world.CreateObject("mate");
            blocker->layer = Layers::Player;
            blocker->AddComponent<BoxCollider>()->size = {2, 1, 2};
            blocker->transform().SetPosition(base + c.mate);
        } else {
            blocker = Floor();
            auto* box = blocker->GetComponent<BoxCollider>();
            box->size = {10, 6, 1};
            box->center = {0, 0, 0};
            blocker->transform().SetPosition(base + c.wall);
        }
        Frames(1);
        r->enabled = false;
        FirstSearch();
        ASSERT_TRUE(r->FoundEnemy());
        r->enabled = true;
        auto shotsIn = [&](float seconds) {
            int shots = 0;
            for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
                Frames(1);
                shots += r->GetShootCDTime() == 0.0f;
            }
            return shots;
        };
        const int shots = shotsIn(4.0f);
        if (c.holds) {
            EXPECT_EQ(shots, 0);
            world.DestroyImmediate(blocker);
            blocker = nullptr;
            EXPECT_GT(shotsIn(4.0f), 0) << "holding, not stuck: fires once the way is clear";
        } else {
            EXPECT_GT(shots, 0);
        }
        EXPECT_TRUE(r->IsAlive());
        for (SceneObject* o : {&r->gameObject(), target, blocker})
            if (o)
                world.DestroyImmediate(o);
        for (Bomb* b : world.FindObjectsOfType<Bomb>())
            world.DestroyImmediate(&b->gameObject());
        for (Explosion* e : world.FindObjectsOfType<Explosion>())
            world.DestroyImmediate(&e->gameObject());
    }
}
