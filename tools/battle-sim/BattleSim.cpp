/*
 * Builds a battle world, steps it frame by frame and gathers the result. The constructor seeds the
 * generator, attaches the systems, writes the settings and then loads the battle scene. Step lets
 * the autopilot move its fingers, advances the world and checks for an end, while Outcome combines
 * the stored result with the clock and the watchers' counts.
 */
#include "BattleSim.h"

#include <chrono>

#include "Autopilot.h"
#include "battle/DataManager.h"
#include "battle/Game.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "widgets/AudioManager.h"

BattleSim::BattleSim(const SimOptions& options) : options_(options) {
    Log::SetEcho(false);
    if (options_.seed)
        Random::InitState(*options_.seed);
    world_.AddSystem(&input_);
    world_.AddSystem(&ui_);
    world_.AddSystem(&physics_);
    if (options_.watchGround)
        world_.AddSystem(&ground_);
    world_.AddSystem(&feed_);

    // What the menu leaves behind: the settings and the sound registry, both surviving loads.
    world_.CreateObject("DataManager")->AddComponent<DataManager>();
    world_.CreateObject("AudioManager")->AddComponent<AudioManager>();
    // The settings objects get one frame before DataManager::instance is used below, and the
    // settings are in place before the battle scene loads.
    world_.Step(kFrame);
    DataManager::instance->playerNum = options_.players;
    DataManager::instance->robotCanTypes = options_.robotKinds;
    DataManager::instance->robotDifficulty = options_.robotDifficulty;
    DataManager::instance->mapNum = options_.map;

    BattleScene::Options scene;
    if (options_.seed)
        scene.terrainSeed = static_cast<int>(*options_.seed);
    // The options are captured by value because the registered builder outlives this constructor's
    // local.
    world_.RegisterScene(GameScenes::Battle, [scene](World& w) { BattleScene::Build(w, scene); });
    // The runner stops where the result screen would begin.
    world_.RegisterScene(GameScenes::Result, [](World&) {});
    world_.LoadSceneNow(GameScenes::Battle);
    if (options_.autopilot)
        autopilot_ = std::make_unique<Autopilot>(world_, input_, *options_.autopilot);
}

// The world is declared before the systems and so is destroyed after them; detaching them here
// keeps it from holding pointers to dead members. The test on watchGround mirrors the
// constructor's.
BattleSim::~BattleSim() {
    world_.RemoveSystem(&feed_);
    if (options_.watchGround)
        world_.RemoveSystem(&ground_);
    world_.RemoveSystem(&physics_);
    world_.RemoveSystem(&ui_);
    world_.RemoveSystem(&input_);
}

bool BattleSim::Step() {
    if (over_)
        return false;
    const auto start = std::chrono::steady_clock::now();
    // Driving before the world step puts the finger movements into the input system ahead of the
    // frame they are meant for.
    if (autopilot_)
        autopilot_->Drive();
    world_.Step(kFrame);
    wallSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The result scene is checked before the clock, so a target reached in the very frame the time
    // runs out still counts as ended by target. A time-out leaves isWin_ false.
    if (world_.activeScene() == GameScenes::Result) {
        endedByTarget_ = true;
        isWin_ = Game::instance->isWin;
        score_ = Game::instance->GetScore();
        over_ = true;
    } else if (world_.clock().time >= options_.timeLimit) {
        score_ = Game::instance ? Game::instance->GetScore() : 0;
        over_ = true;
    }
    return !over_;
}

BattleOutcome BattleSim::Run() {
    while (Step()) {
    }
    return Outcome();
}

// Can be called mid-battle: time, kills and frames are current, but the score stays 0 until Step
// has seen the end.
BattleOutcome BattleSim::Outcome() const {
    BattleOutcome o;
    o.gameTime = static_cast<float>(world_.clock().time);
    o.kills[0] = feed_.KillsOf(0);
    o.kills[1] = feed_.KillsOf(1);
    o.endedByTarget = endedByTarget_;
    o.isWin = isWin_;
    o.score = score_;
    o.frames = world_.clock().frameCount;
    o.wallSeconds = wallSeconds_;
    o.belowGroundSeconds = ground_.belowGroundSeconds();
    o.mostDebris = ground_.mostDebris();
    return o;
}
