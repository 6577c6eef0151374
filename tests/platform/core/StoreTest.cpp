#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/IntStore.h"
#include "platform/core/Log.h"

namespace {

class StoreTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::filesystem::path file;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("store-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        file = folder / "store.txt";
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(StoreTest, MissingKeyReadsZeroAndValuesPersist) {
    {
        IntStore store(file);
        EXPECT_EQ(store.GetInt("score"), 0);
        EXPECT_FALSE(store.HasKey("score"));
        store.SetInt("score", 120);
        store.SetInt("other", -4);
    }
    IntStore reread(file);
    EXPECT_EQ(reread.GetInt("score"), 120);
    EXPECT_EQ(reread.GetInt("other"), -4);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StoreTest, CrashBetweenTemporaryFileAndRenameKeepsTheOldValue) {
    IntStore(file).SetInt("score", 50);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IntStore store(file);
        store.beforeRename = [](const std::filesystem::path&) { ::_exit(0); };
        store.SetInt("score", 90);
        ::_exit(1);  // not reached: the hook ends the process first
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "store.txt.tmp"));  // the crash left its half-done write
    IntStore after(file);
    EXPECT_EQ(after.GetInt("score"), 50);
    after.SetInt("score", 60);  // the next write replaces the leftover
    EXPECT_EQ(IntStore(file).GetInt("score"), 60);
}

TEST_F(StoreTest, CorruptedFilesReadAsEmptyAndLogOnce) {
    const char* garbage[] = {"\x01\x02\xff garbage", "tank-battle-store 1\nscore twelve\n",
                             "tank-battle-store 1\nscore 12 13\n",
                             "tank-battle-store 1\nscore 99999999999\n"};
    for (const char* text : garbage) {
        std::filesystem::create_directories(folder);
        std::ofstream(file, std::ios::binary) << text;
        Log::Clear();
        IntStore store(file);
        EXPECT_EQ(store.GetInt("score"), 0) << text;
        EXPECT_EQ(Log::Lines().size(), 1u) << text;
        store.SetInt("score", 3);
        EXPECT_EQ(IntStore(file).GetInt("score"), 3);
    }
}

TEST_F(StoreTest, DefaultStoreFollowsTheFolderSetting) {
    IntStore::SetFolder(folder);
    IntStore::Default().SetInt("score", 7);
    EXPECT_TRUE(std::filesystem::exists(file));
    IntStore::SetFolder(folder);  // reopens from disk
    EXPECT_EQ(IntStore::Default().GetInt("score"), 7);
    IntStore::SetFolder({});
}

}  // namespace
