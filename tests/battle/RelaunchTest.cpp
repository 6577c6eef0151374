#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/DataManager.h"
#include "content/GameScenes.h"
#include "platform/core/IntStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/ScratchStore.h"

namespace {

// One launch of the game: the menu starts, and the settings object records or reports a score.
// Runs only inside a child process started by the test below, which names the store's folder.
int LaunchAndScore(int record) {
    const char* folder = std::getenv("TB_RELAUNCH_STORE");
    IntStore::SetFolder(folder);
    Log::SetEcho(false);
    World world;
    GameScenes::RegisterAll(world);
    world.LoadSceneNow(GameScenes::Menu);
    world.Step(0.01f);
    if (record > 0)
        DataManager::instance->SetMaxScore(record);
    return DataManager::instance->GetMaxScore();
}

TEST(RelaunchChild, RecordSixty) {
    if (!std::getenv("TB_RELAUNCH_STORE"))
        GTEST_SKIP() << "runs as a child of HighScoreSurvivesARelaunch";
    EXPECT_EQ(LaunchAndScore(60), 60);
}

TEST(RelaunchChild, ReadBack) {
    if (!std::getenv("TB_RELAUNCH_STORE"))
        GTEST_SKIP() << "runs as a child of HighScoreSurvivesARelaunch";
    EXPECT_EQ(LaunchAndScore(0), 60);
}

TEST(RelaunchTest, HighScoreSurvivesARelaunch) {
    ScratchStore store("relaunch-test");
    auto launch = [&](const char* child) {
        std::string command = "TB_RELAUNCH_STORE='" + store.folder().string() + "' /proc/" +
                              std::to_string(::getpid()) + "/exe --gtest_filter=RelaunchChild." + child +
                              " > /dev/null 2>&1";
        return std::system(command.c_str());
    };
    ASSERT_EQ(launch("RecordSixty"), 0);
    EXPECT_EQ(launch("ReadBack"), 0);
}

}  // namespace
