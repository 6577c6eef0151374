#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BattleSim.h"
#include "platform/physics/Rigidbody.h"
#include "platform/terrain/Terrain.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"

namespace {

TEST(SimOptionsTest, FlagsAndFaults) {
    std::string error;
    auto o = ParseSimOptions({"--players", "6", "--robot-kinds", "2,0", "--check-ground", "--seed", "9",
                              "--time-limit", "30", "--autopilot", "1", "--repeat", "3", "--map", "2"},
                             error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->players, 6);
    EXPECT_EQ(o->robotKinds, (std::vector<int>{2, 0}));
    EXPECT_EQ(o->seed, 9u);
    EXPECT_FLOAT_EQ(o->timeLimit, 30.0f);
    EXPECT_EQ(o->autopilot, 1);
    EXPECT_TRUE(o->checkGround);
    EXPECT_EQ(o->repeat, 3);
    EXPECT_EQ(o->map, 2);

    auto defaults = ParseSimOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->players, 20);
    EXPECT_EQ(defaults->robotKinds, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(defaults->autopilot);
    EXPECT_FALSE(defaults->checkGround);
    EXPECT_EQ(defaults->repeat, 1);

    const std::vector<std::vector<std::string>> bad = {
        {"--players"},         {"--players", "x"},   {"--robot-kinds", "0,3"},
        {"--time-limit", "0"}, {"--autopilot", "5"}, {"--speed", "2"},
        {"--repeat", "0"},     {"--repeat", "x"},    {"--map", "3"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(ParseSimOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// Reads the number after the first four characters: 9 gives team 0, 10 gives team 1. std::stoi
// throws if no number stands there, so the name pattern is a precondition.
int TeamOfName(const std::string& name) {
    return std::stoi(name.substr(4)) < 10 ? 0 : 1;
}

// Twenty robots: the battle ends by a team's twentieth kill well within 15 game-minutes, and
// every kill reaches the feed with its names in their team colours.
TEST(BattleSimTest, RobotBattlesReachTheKillTarget) {
    int ended = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        SimOptions options;
        options.seed = seed;
        BattleSim sim(options);
        const BattleOutcome o = sim.Run();
        // A battle that runs out of time is passed over here, not failed; the count after the loop
        // lets at most one of the three seeds do so.
        if (!o.endedByTarget)
            continue;
        ++ended;
        EXPECT_LE(o.gameTime, 900.0f);
        EXPECT_EQ(std::max(o.kills[0], o.kills[1]), 20);
        // The win is told from team 0's side: 20 kills for team 1 make it a loss.
        EXPECT_EQ(o.isWin, o.kills[0] == 20);
        ASSERT_FALSE(sim.feed().kills().empty());
        for (const KillRecord& k : sim.feed().kills()) {
            EXPECT_EQ(k.killerTeam, TeamOfName(k.killer)) << k.killer;
            EXPECT_EQ(k.victimTeam, TeamOfName(k.victim)) << k.victim;
            EXPECT_TRUE(k.type == 1 || k.type == 2);
        }
    }
    EXPECT_GE(ended, 2);
}

// --repeat plays one seed's battle again in the same process: nothing a battle leaves behind
// (services, the random generator, physics) may change the next one.
TEST(BattleSimTest, ASeedPlaysTheSameBattleAgainInOneProcess) {
    SimOptions options;
    options.players = 6;
    options.seed = 3;
    options.timeLimit = 30.0f;
    std::vector<std::vector<KillRecord>> feeds;
    std::vector<long> frames;
    for (int play = 0; play < 2; ++play) {
        // Built inside the loop, so the first battle is torn down before the second is set up; the
        // feed has to be copied out before that happens.
        BattleSim sim(options);
        frames.push_back(sim.Run().frames);
        feeds.push_back(sim.feed().kills());
    }
    // Two empty feeds would match without proving anything.
    ASSERT_FALSE(feeds[0].empty());
    EXPECT_EQ(frames[0], frames[1]);
    ASSERT_EQ(feeds[0].size(), feeds[1].size());
    for (std::size_t i = 0; i < feeds[0].size(); ++i) {
        // Times are compared exactly, with no tolerance: a replay must repeat the arithmetic, not
        // just come close.
        EXPECT_EQ(feeds[0][i].time, feeds[1][i].time) << i;
        EXPECT_EQ(feeds[0][i].killer, feeds[1][i].killer) << i;
        EXPECT_EQ(feeds[0][i].victim, feeds[1][i].victim) << i;
    }
}

TEST(BattleSimTest, TheTimeLimitStopsABattleThatCannotEnd) {
    SimOptions options;
    options.players = 2;
    options.robotKinds = {};
    options.timeLimit = 3.0f;
    BattleSim sim(options);
    const BattleOutcome o = sim.Run();
    EXPECT_FALSE(o.endedByTarget);
    // Time advances in frames, so the stop may fall slightly off 3.0.
    EXPECT_NEAR(o.gameTime, 3.0f, 2 * BattleSim::kFrame);
    EXPECT_TRUE(sim.feed().kills().empty());
}

TEST(BattleSimTest, AutopilotJoinsThroughThePanelAndFiresThroughTheButton) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        SimOptions options;
        options.seed = 4;
        options.players = 4;
        options.autopilot = kind;
        options.timeLimit = 20.0f;
        BattleSim sim(options);
        bool fired = false;
        Player* player = nullptr;
        while (sim.Step()) {
            // Looked up again after each step, since the player is absent until the autopilot has
            // joined. Firing is latched because it may have stopped by the last frame.
            player = sim.world().FindObjectOfType<Player>();
            if (player && player->IsAutoFire())
                fired = true;
        }
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->type, kind);
        EXPECT_TRUE(fired);
    }
}

// Forty vehicles: every name is worn once, and a team-1 tank's shell that meets the team-0 robot
// wearing its shooter's name bursts on it (shells once passed through every vehicle of the
// shooter's name, so bot_10 to bot_19 could not hit their namesakes).
TEST(BattleSimTest, AShellBurstsOnTheEnemyThatSharesItsShootersName) {
    SimOptions options;
    options.seed = 7;
    options.players = 40;
    options.robotKinds = {1};
    BattleSim sim(options);
    sim.Step();
    std::vector<Robot*> robots = sim.world().FindObjectsOfType<Robot>();
    ASSERT_EQ(robots.size(), 39u);
    std::set<std::string> names;
    std::set<int> seats;
    Robot* shooter = nullptr;
    Robot* enemy = nullptr;
    for (Robot* r : robots) {
        names.insert(r->GetNickname());
        seats.insert(r->seat);
        Robot*& pick = r->GetTeamId() == 1 ? shooter : enemy;
        if (!pick)
            pick = r;
    }
    EXPECT_EQ(names.size(), robots.size());
    EXPECT_EQ(seats.size(), robots.size());
    ASSERT_TRUE(shooter && enemy);
    enemy->InitCanvas(enemy->GetCanvas(), shooter->GetNickname(), 0);

    // In the middle of the field, far from everyone else: the enemy a few units before the
    // muzzle of the shooter, which faces -z as team 1 does.
    shooter->transform().SetPosition({100.0f, 40.0f, 100.0f});
    enemy->transform().SetPosition({100.0f, 40.0f, 90.0f});
    sim.Step();
    shooter->OpenFire();
    Bomb* shell = nullptr;
    for (Bomb* b : sim.world().FindObjectsOfType<Bomb>())
        shell = b->sourceSeat == shooter->seat ? b : shell;
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->source, shooter->GetNickname());
    const glm::vec3 target = enemy->transform().position() + glm::vec3(0.0f, 0.8f, 0.0f);
    shell->GetComponent<Rigidbody>()->SetVelocity(glm::normalize(target - shell->transform().position()) *
                                                  Car::kStraightShotSpeed);
    const Ref<SceneObject> flying = &shell->gameObject();
    for (int i = 0; i < 24; ++i)
        sim.Step();
    // Struck (the vehicle takes the hit whatever the shell does), and the shell burst on it
    // instead of flying on through.
    EXPECT_EQ(enemy->GetHealth(), 100.0f - Car::kHitDamage);
    EXPECT_FALSE(flying);
    int burstsAtEnemy = 0;
    for (const Explosion* e : sim.world().FindObjectsOfType<Explosion>())
        burstsAtEnemy += glm::distance(e->transform().position(), target) < 2.5f ? 1 : 0;
    EXPECT_EQ(burstsAtEnemy, 1);
}

// A robot held two units under the ground counts its seconds there; one blown up counts its parts.
TEST(BattleSimTest, TheGroundWatchCountsVehiclesBelowGroundAndDebris) {
    SimOptions options;
    options.seed = 5;
    options.players = 4;
    options.robotKinds = {0};
    options.watchGround = true;
    BattleSim sim(options);
    for (int i = 0; i < 240; ++i)
        sim.Step();
    // A zero baseline, so the second measured below comes from the buried robot alone.
    EXPECT_EQ(sim.Outcome().belowGroundSeconds, 0.0);
    std::vector<Robot*> robots = sim.world().FindObjectsOfType<Robot>();
    ASSERT_GE(robots.size(), 2u);
    Robot& buried = *robots[0];
    auto* body = buried.GetComponent<Rigidbody>();
    // Set before the move: physics would otherwise be free to shift the body during the 120 steps
    // it must stay down.
    body->isKinematic = true;
    body->standsOnTerrain = false;
    glm::vec3 p = buried.transform().position();
    p.y = Terrain::activeTerrain()->SampleHeight(p) - 2.0f;
    buried.transform().SetPosition(p);
    for (int i = 0; i < 120; ++i)
        sim.Step();
    EXPECT_NEAR(sim.Outcome().belowGroundSeconds, 1.0, 0.05);

    Robot& blown = *robots[1];
    SceneObject* blast = blown.bombPrefab->GetComponent<Bomb>()->explosionPrefab.Get();
    // One blast is not relied on to kill; the steps after each give it time to act before the
    // next.
    for (int i = 0; i < 2; ++i) {
        sim.world().Instantiate(*blast, blown.transform().position(), glm::quat(1, 0, 0, 0));
        sim.Step();
        sim.Step();
    }
    ASSERT_FALSE(blown.IsAlive());
    sim.Step();
    // The cannon's shield, barrel, four wheels and label.
    EXPECT_GE(sim.Outcome().mostDebris, 7);
}

}  // namespace
