#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/DataManager.h"
#include "battle/PlayerManager.h"
#include "content/BattleScene.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UISystem.h"
#include "vehicles/Robot.h"
#include "widgets/AudioManager.h"

// The battle scene in a headless world with touch input, the interface and physics, and the
// settings and sound registry the menu leaves behind.
class BattleSceneWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 120.0f;

    World world;
    InputSystem input;
    UISystem ui{input};
    Physics physics;

    BattleSceneWorld() {
        Log::SetEcho(false);
        Random::InitState(7);
        world.AddSystem(&input);
        world.AddSystem(&ui);
        world.AddSystem(&physics);
        world.CreateObject("DataManager")->AddComponent<DataManager>();
        world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        world.Step(kFrame);
        world.RegisterScene(1, [](World& w) { BattleScene::Build(w, {.terrainSeed = 3}); });
        world.RegisterScene(2, [](World&) {});
    }
    ~BattleSceneWorld() override {
        world.RemoveSystem(&ui);
        world.RemoveSystem(&input);
    }

    // Loads the battle with these settings and runs its first frame.
    void Load(int playerNum, std::vector<int> kinds = {0, 1, 2}) {
        DataManager::instance->playerNum = playerNum;
        DataManager::instance->robotCanTypes = std::move(kinds);
        world.LoadSceneNow(1);
        world.Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    // Robot names on a team, in creation order.
    std::vector<std::string> Team(int team) {
        std::vector<std::string> names;
        for (Robot* r : world.FindObjectsOfType<Robot>()) {
            if (r->GetTeamId() == team)
                names.push_back(r->GetNickname());
        }
        return names;
    }
    PlayerManager& spawner() { return *PlayerManager::instance; }
};
