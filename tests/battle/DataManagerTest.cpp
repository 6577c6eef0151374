/*
 * Checks the settings object that outlives scene changes: its defaults, its survival through a
 * battle and back, and the stored high score. The tests reach it through the static instance, in
 * the world and the store that the menu fixture provides.
 */
#include <gtest/gtest.h>

#include "battle/DataManager.h"
#include "battle/MenuFixture.h"
#include "content/GameScenes.h"
#include "platform/core/IntStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

class DataManagerTest : public MenuFixture {
protected:
    DataManager& Settings() { return *DataManager::instance; }
};

TEST_F(DataManagerTest, StartsWithTheDefaults) {
    ASSERT_TRUE(DataManager::instance);
    EXPECT_EQ(Settings().playerNum, 20);
    EXPECT_EQ(Settings().robotCanTypes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Settings().mapNum, 0);
}

TEST_F(DataManagerTest, ReturningToTheMenuKeepsTheChoicesAndOneInstance) {
    Settings().playerNum = 6;
    Settings().mapNum = 2;
    Settings().robotCanTypes = {1};
    // The address is kept because equal values alone would not show that the same object survived.
    DataManager* first = &Settings();
    world.LoadScene(GameScenes::Battle);
    world.Step(0.01f);
    world.LoadScene(GameScenes::Menu);
    world.Step(0.01f);  // the menu's copy wakes, sees the survivor and removes itself
    world.Step(0.01f);
    EXPECT_EQ(&Settings(), first);
    EXPECT_EQ(Settings().playerNum, 6);
    EXPECT_EQ(Settings().mapNum, 2);
    EXPECT_EQ(Settings().robotCanTypes, (std::vector<int>{1}));
    EXPECT_EQ(world.FindObjectsOfType<DataManager>().size(), 1u);
}

TEST_F(DataManagerTest, HighScoreIsStoredOnlyWhenStrictlyGreater) {
    EXPECT_EQ(Settings().GetMaxScore(), 0);
    // -10 is not greater than the implied 0, so nothing is written and the key stays absent.
    Settings().SetMaxScore(-10);  // a missing value counts as 0
    EXPECT_FALSE(IntStore::Default().HasKey("score"));
    Settings().SetMaxScore(30);
    EXPECT_EQ(Settings().GetMaxScore(), 30);
    // An unchanged write time shows that neither the equal score 30 nor the lower 20 touched the
    // file.
    auto written = std::filesystem::last_write_time(store.folder() / "store.txt");
    for (int lower : {30, 20}) {
        Settings().SetMaxScore(lower);
        EXPECT_EQ(std::filesystem::last_write_time(store.folder() / "store.txt"), written);
    }
    Settings().SetMaxScore(31);
    store.Reopen();  // as on the next launch
    EXPECT_EQ(Settings().GetMaxScore(), 31);
}

}  // namespace
