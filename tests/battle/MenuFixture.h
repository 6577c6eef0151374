#pragma once

#include <gtest/gtest.h>

#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/ScratchStore.h"

// The menu scene after its first frame, with a bare stand-in for the battle scene.
class MenuFixture : public ::testing::Test {
protected:
    ScratchStore store{"menu-test"};
    World world;

    void SetUp() override {
        Log::SetEcho(false);
        GameScenes::RegisterAll(world);
        world.RegisterScene(GameScenes::Battle, [](World& w) { w.CreateObject("battle"); });
        world.LoadSceneNow(GameScenes::Menu);
        world.Step(0.01f);
    }
    void Step(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.01 + 0.5); i < n; ++i)
            world.Step(0.01f);
    }
};
