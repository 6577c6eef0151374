#pragma once

#include <memory>

#include "GroundWatch.h"
#include "KillFeedWatcher.h"
#include "SimOptions.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UISystem.h"

class Autopilot;

struct BattleOutcome {
    float gameTime = 0.0f;
    int kills[2] = {0, 0};
    // The kill target was reached (the result scene was requested), not the time limit.
    bool endedByTarget = false;
    // Team 0 won; meaningful only when endedByTarget.
    bool isWin = false;
    int score = 0;
    long frames = 0;
    double wallSeconds = 0.0;
    // With SimOptions::watchGround: living vehicle-seconds below ground, most debris bodies at once.
    double belowGroundSeconds = 0.0;
    int mostDebris = 0;
};

// The battle scene without a window, stepped in frames of 1/120 s as fast as it goes, with the
// settings and sound registry the menu would have left behind and an optional autopilot player.
class BattleSim {
public:
    static constexpr float kFrame = 1.0f / 120.0f;

    explicit BattleSim(const SimOptions& options);
    ~BattleSim();

    // One frame; false once the battle is over (kill target or time limit).
    bool Step();
    // Steps until the battle is over.
    BattleOutcome Run();
    BattleOutcome Outcome() const;

    World& world() { return world_; }
    Physics& physics() { return physics_; }
    InputSystem& input() { return input_; }
    KillFeedWatcher& feed() { return feed_; }
    const GroundWatch& ground() const { return ground_; }

private:
    SimOptions options_;
    World world_;
    InputSystem input_;
    UISystem ui_{input_};
    Physics physics_;
    GroundWatch ground_;
    KillFeedWatcher feed_;
    std::unique_ptr<Autopilot> autopilot_;
    bool over_ = false;
    bool endedByTarget_ = false;
    bool isWin_ = false;
    int score_ = 0;
    double wallSeconds_ = 0.0;
};
