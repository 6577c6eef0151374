#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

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

    void WriteRaw(const std::filesystem::path& path, const std::string& text) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string ReadRaw(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }
};

// Runs `body` in a child process that must exit 0 within `seconds` (a hang fails, not blocks).
::testing::AssertionResult InChild(const std::function<int()>& body, unsigned seconds = 10) {
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "child killed by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "child exited with " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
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
    EXPECT_EQ(Leftovers().size(), 1u);  // the crash left its half-done write
    IntStore after(file);
    EXPECT_EQ(after.GetInt("score"), 50);
    EXPECT_TRUE(Leftovers().empty());  // the next start removes it
    after.SetInt("score", 60);
    EXPECT_EQ(IntStore(file).GetInt("score"), 60);
}

// One bad line, a byte-order mark, Windows line ends or a newer header cost nothing but the
// lines that do not parse, and the log names each dropped line.
TEST_F(StoreTest, KeepsEveryEntryThatParses) {
    struct Case {
        const char* name;
        std::string text;
        int dropped;  // lines the log must report
    };
    const Case cases[] = {
        {"garbage line", "tank-battle-store 1\nscore 50\n\x01\x02 garbage\nsound 1\n", 1},
        {"Windows line ends", "tank-battle-store 1\r\nscore 50\r\nsound 1\r\n", 0},
        {"byte-order mark", "\xEF\xBB\xBFtank-battle-store 1\nscore 50\nsound 1\n", 0},
        {"newer header", "tank-battle-store 2\nscore 50\nsound 1\ncolour 3 4\n", 1},
        {"no header", "score 50\nsound 1\n", 0},
        {"out of range", "tank-battle-store 1\nscore 50\nbig 99999999999\nsound 1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(file, c.text);
        Log::Clear();
        IntStore store(file);
        EXPECT_EQ(store.GetInt("score"), 50);
        EXPECT_EQ(store.GetInt("sound"), 1);
        int droppedLines = 0;
        for (const std::string& line : Log::Lines())
            droppedLines += line.find("dropped") != std::string::npos;
        EXPECT_EQ(droppedLines, c.dropped);
        // The next result below the high score leaves it standing.
        store.RaiseInt("score", 30);
        EXPECT_EQ(IntStore(file).GetInt("score"), 50);
        EXPECT_EQ(IntStore(file).GetInt("sound"), 1);
    }
}

// The store's file cannot be read: the last good copy beside it gives the values back for the
// run, and the file is never written over, neither from the copy (which may be older) nor
// without one.
TEST_F(StoreTest, UnreadableFileIsNeverWrittenOverWithLess) {
    IntStore(file).SetInt("score", 50);
    ASSERT_TRUE(std::filesystem::exists(IntStore(file).lastGoodCopy()));
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    ::chmod(file.c_str(), 0);
    // Root reads anything: the reader runs as an ordinary user.
    auto asUser = [this](const std::function<int()>& body) {
        return InChild([&] {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                return 90;
            if (::access(file.c_str(), R_OK) == 0)
                return 91;  // cannot make the file unreadable here
            return body();
        });
    };
    if (!asUser([] { return 0; }))
        GTEST_SKIP() << "no user here for whom a file can be unreadable";
    EXPECT_TRUE(asUser([this] {
        IntStore store(file);
        if (store.GetInt("score") != 50)
            return 1;
        store.RaiseInt("score", 30);
        return IntStore(file).GetInt("score") == 50 ? 0 : 2;
    }));
    // An older copy beside it: the file is not written over from the copy either.
    ::chmod(file.c_str(), 0644);
    WriteRaw(file, "tank-battle-store 1\nscore 40\n");
    WriteRaw(IntStore(file).lastGoodCopy(), "tank-battle-store 1\nscore 35\n");
    ::chmod(file.c_str(), 0);
    EXPECT_TRUE(asUser([this] {
        IntStore(file).RaiseInt("score", 38);
        return 0;
    }));
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(IntStore(file).GetInt("score"), 40);
    // No copy: the value cannot be recovered, so the file keeps it.
    IntStore(file).SetInt("score", 50);
    ::chmod(file.c_str(), 0);
    std::filesystem::remove(IntStore(file).lastGoodCopy());
    EXPECT_TRUE(asUser([this] {
        IntStore store(file);
        store.RaiseInt("score", 30);
        return store.GetInt("score") == 30 ? 0 : 1;  // this run still shows its own result
    }));
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(IntStore(file).GetInt("score"), 50);
}

// Two running copies: each write re-reads the file, so the high score only grows and the keys
// each copy set survive the other's writes.
TEST_F(StoreTest, TwoCopiesMergeTheirWrites) {
    IntStore a(file);
    IntStore b(file);
    b.RaiseInt("score", 50);
    a.RaiseInt("score", 30);
    a.SetInt("sound", 0);
    b.SetInt("map", 2);
    IntStore after(file);
    EXPECT_EQ(after.GetInt("score"), 50);
    EXPECT_EQ(after.GetInt("sound"), 0);
    EXPECT_EQ(after.GetInt("map"), 2);
    EXPECT_EQ(a.GetInt("score"), 50);  // the copy that lost now shows the real high score
    a.SetInt("map", 3);                // other keys: the last writer wins
    EXPECT_EQ(IntStore(file).GetInt("map"), 3);
}

TEST_F(StoreTest, ConcurrentWritersNeverCorruptTheFile) {
    IntStore(file).SetInt("score", 0);
    constexpr int kWrites = 100;
    std::vector<pid_t> writers;
    for (int id = 0; id < 2; ++id) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IntStore store(file);
            for (int i = 1; i <= kWrites; ++i) {
                store.RaiseInt("score", 2 * i + id);
                store.SetInt("writer" + std::to_string(id), i);
            }
            // A write the other writer's lock held back is finished by the retry thread.
            ::_exit(store.WaitForWrites(std::chrono::seconds(10)) ? 0 : 1);
        }
        writers.push_back(child);
    }
    int bad = 0;
    for (int i = 0; i < kWrites; ++i) {
        Log::Clear();
        IntStore reader(file);
        bad += !Log::Lines().empty() || !reader.HasKey("score");
    }
    for (pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(bad, 0);
    IntStore after(file);
    EXPECT_EQ(after.GetInt("score"), 2 * kWrites + 1);
    EXPECT_EQ(after.GetInt("writer0"), kWrites);
    EXPECT_EQ(after.GetInt("writer1"), kWrites);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(StoreTest, PlantedLinksAndSpecialFilesCannotHurt) {
    // A link where the temporary file used to go: its target stays as it was.
    const std::filesystem::path victim = folder / "victim.txt";
    WriteRaw(victim, "keep me\n");
    std::filesystem::create_symlink(victim, folder / "store.txt.tmp");
    IntStore(file).SetInt("score", 5);
    EXPECT_EQ(ReadRaw(victim), "keep me\n");
    EXPECT_EQ(IntStore(file).GetInt("score"), 5);
    EXPECT_FALSE(std::filesystem::is_symlink(file));

    // A FIFO and a huge file at the store's path: read at once, bounded, and replaced by the
    // next write.
    for (const char* kind : {"fifo", "huge"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove(file);
        std::filesystem::remove(IntStore(file).lastGoodCopy());
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            WriteRaw(file, "tank-battle-store 1\nscore 7\n" + std::string(8 << 20, 'x'));
        }
        EXPECT_TRUE(InChild(
            [this, kind] {
                IntStore store(file);
                if (store.GetInt("score") != (std::string(kind) == "huge" ? 7 : 0))
                    return 1;
                store.RaiseInt("score", 3);
                return std::filesystem::is_regular_file(std::filesystem::symlink_status(file)) ? 0 : 2;
            },
            5));
    }
}

TEST_F(StoreTest, DataFolderFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/TankBattle/tank-battle"},
        {nullptr, "/home/p", "/home/p/.local/share/TankBattle/tank-battle"},
        {"", "/home/p", "/home/p/.local/share/TankBattle/tank-battle"},
        {"relative/data", "/home/p", "/home/p/.local/share/TankBattle/tank-battle"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"relative", "also/relative", std::nullopt},
    };
    EnvGuard env;
    IntStore::SetFolder({});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        const std::optional<std::filesystem::path> got = IntStore::UserFolder();
        EXPECT_EQ(got.has_value(), c.folder.has_value());
        if (got && c.folder) {
            EXPECT_EQ(got->string(), *c.folder);
        }
    }
}

TEST_F(StoreTest, WithoutADataFolderTheGamePlaysOnAndSaysSoOnce) {
    EnvGuard env;
    // No folder named at all, and one that cannot be made.
    for (const char* home : {static_cast<const char*>(nullptr), "/proc/no-such-home"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        Log::Clear();
        env.Set("XDG_DATA_HOME", nullptr);
        env.Set("HOME", home);
        IntStore::SetFolder({});
        IntStore& store = IntStore::Default();
        store.RaiseInt("score", 40);
        store.RaiseInt("score", 60);
        EXPECT_FALSE(store.saving());
        EXPECT_EQ(store.GetInt("score"), 60);
        int notSaving = 0;
        for (const std::string& line : Log::Lines())
            notSaving += line.find("without saving") != std::string::npos;
        EXPECT_EQ(notSaving, 1);
        EXPECT_LE(Log::Lines().size(), 2u);  // and at most the reason the folder could not be made
    }
    IntStore::SetFolder({});

    // Also from a current folder that no longer exists.
    std::filesystem::create_directories(folder / "gone");
    EXPECT_TRUE(InChild([this] {
        if (::chdir((folder / "gone").c_str()) != 0 || ::rmdir((folder / "gone").c_str()) != 0)
            return 3;
        IntStore::SetFolder({});
        IntStore::Default().RaiseInt("score", 10);
        return IntStore::Default().GetInt("score") == 10 ? 0 : 1;
    }));
}

// After the rename the folder itself is synced, so a power cut cannot bring the old file back.
TEST_F(StoreTest, FolderIsSyncedAfterTheRename) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path trace = folder / "trace.txt";
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '" + trace.string() +
        "' -e trace=openat,rename,renameat,renameat2,fsync,fdatasync '" STORE_PROBE_EXE "' '" +
        file.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(trace))
        GTEST_SKIP() << "strace cannot watch a child process here";
    std::istringstream lines(ReadRaw(trace));
    const std::regex folderOpen("openat\\(AT_FDCWD, \"" + folder.string() +
                                "\", O_RDONLY[^)]*O_DIRECTORY.*= ([0-9]+)");
    const std::regex fsyncCall("fsync\\(([0-9]+)\\) += 0");
    bool renamed = false, synced = false;
    std::string folderFd;
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (line.find("rename") != std::string::npos &&
            line.find("\"" + file.string() + "\"") != std::string::npos &&
            line.find("= 0") != std::string::npos)
            renamed = true;
        else if (renamed && std::regex_search(line, m, folderOpen))
            folderFd = m[1];
        else if (renamed && !folderFd.empty() && std::regex_search(line, m, fsyncCall) && m[1] == folderFd)
            synced = true;
    }
    EXPECT_TRUE(renamed) << ReadRaw(trace);
    EXPECT_TRUE(synced) << ReadRaw(trace);
}

TEST_F(StoreTest, CorruptedFilesReadAsEmptyAndLogOnce) {
    const char* garbage[] = {"\x01\x02\xff garbage",
                             "tank-battle-store 1\nscore twelve\n",
                             "tank-battle-store 1\nscore 12 13\n",
                             "tank-battle-store 1\nscore 99999999999\n",
                             "tank-battle-store 1\nscore 12abc\n",
                             "tank-battle-store 1\nscore 12.5\n",
                             "tank-battle-store 1\nscore 0x10\n"};
    for (const char* text : garbage) {
        std::filesystem::create_directories(folder);
        std::ofstream(file, std::ios::binary) << text;
        std::filesystem::remove(IntStore(file).lastGoodCopy());  // the file's own reading alone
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

// Eight first launches at once race to create the data folder: whichever makes it, every one
// of them finds it there and saves.
TEST_F(StoreTest, FirstLaunchesRacingForTheDataFolderAllSave) {
    constexpr int kRounds = 12;
    constexpr int kLaunches = 8;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::filesystem::path data =
            folder / std::to_string(round) / "share" / "TankBattle" / "tank-battle";
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> launches;
        for (int id = 0; id < kLaunches; ++id) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(start[1]);
                char go;
                if (::read(start[0], &go, 1) < 0)
                    ::_exit(3);
                IntStore::SetFolder(data);
                IntStore::Default().RaiseInt("score", id + 1);
                const bool saved = IntStore::Default().saving() && !Log::Contains("cannot create") &&
                                   IntStore::Default().WaitForWrites(std::chrono::seconds(5));
                ::_exit(saved ? 0 : 1);
            }
            launches.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);  // all start at once
        for (pid_t child : launches) {
            int status = 0;
            ::waitpid(child, &status, 0);
            failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        EXPECT_EQ(IntStore(data / "store.txt").GetInt("score"), kLaunches) << "round " << round;
    }
    EXPECT_EQ(failed, 0);
}

// A file longer than the read limit: the line the limit cuts through is not a value, so
// "score 98765" cut to "score 98" never becomes the high score.
TEST_F(StoreTest, ALineCutByTheReadLimitIsNotAValue) {
    constexpr std::size_t kLimit = 64 * 1024;
    std::string text = "tank-battle-store 1\n";
    for (int i = 0; text.size() < kLimit - 40; ++i)
        text += "zpad" + std::to_string(i) + " 1\n";
    // Blanks between key and value fill up to eight bytes before the limit.
    text += "zfill" + std::string(kLimit - 8 - text.size() - 7, ' ') + "1\n";
    text += "score 98765\nsound 1\n";
    ASSERT_LT(text.find("score 98765"), kLimit);
    ASSERT_GT(text.find("score 98765") + std::string("score 98765").size(), kLimit);
    struct Case {
        const char* name;
        std::optional<std::string> copy;
        int score;  // read before any write
    };
    const Case cases[] = {
        {"no last good copy", std::nullopt, 0},
        {"last good copy", "tank-battle-store 1\nscore 98765\n", 98765},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(file, text);
        std::filesystem::remove(IntStore(file).lastGoodCopy());
        if (c.copy)
            WriteRaw(IntStore(file).lastGoodCopy(), *c.copy);
        IntStore store(file);
        EXPECT_EQ(store.GetInt("score"), c.score);
        EXPECT_EQ(store.GetInt("zpad0"), 1);
        store.RaiseInt("score", 50);
        EXPECT_EQ(IntStore(file).GetInt("score"), std::max(c.score, 50));
    }
}

// Another copy of the game holds the store's lock: a write returns at once, the value is there
// for this run at once, and reaches the file as soon as the lock is free.
TEST_F(StoreTest, AWriteNeverWaitsForAnotherCopysLock) {
    IntStore(file).SetInt("score", 10);
    EXPECT_TRUE(InChild(
        [this] {
            IntStore store(file);
            const int other = ::open((file.string() + ".lock").c_str(), O_RDWR);
            if (other < 0 || ::flock(other, LOCK_EX) != 0)
                return 3;
            // A slider dragged down to 40, then a result: no step waits for the lock.
            for (int step = 100; step >= 40; --step)
                store.SetInt("opt_music_volume", step);
            store.RaiseInt("score", 70);
            store.RaiseInt("score", 60);
            if (store.GetInt("opt_music_volume") != 40 || store.GetInt("score") != 70)
                return 1;
            if (IntStore(file).HasKey("opt_music_volume"))
                return 2;  // written through a lock someone else holds
            ::close(other);
            if (!store.WaitForWrites(std::chrono::seconds(3)))
                return 4;
            const IntStore after(file);
            return after.GetInt("opt_music_volume") == 40 && after.GetInt("score") == 70 ? 0 : 5;
        },
        5));
}

// A folder where the file should be: it is moved aside (nothing in it lost) and saving goes on.
TEST_F(StoreTest, AFolderInPlaceOfTheFileIsMovedAsideAndSavingGoesOn) {
    IntStore(file).SetInt("score", 20);
    std::filesystem::remove(file);
    WriteRaw(file / "keep.txt", "mine\n");
    IntStore store(file);
    EXPECT_EQ(store.GetInt("score"), 20);  // the last good copy
    store.RaiseInt("score", 40);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(IntStore(file).GetInt("score"), 40);
    int asideWithItsFile = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        asideWithItsFile += ReadRaw(entry.path() / "keep.txt") == "mine\n";
    EXPECT_EQ(asideWithItsFile, 1);
}

// A file from a newer version of the game is read for the entries this one knows and never
// rewritten (its other lines would be lost); the log says so once.
TEST_F(StoreTest, AFileFromANewerVersionIsNotWrittenOver) {
    const std::string newer = "tank-battle-store 2\nscore 50\nteam-colour 3 4\n";
    WriteRaw(file, newer);
    Log::Clear();
    IntStore store(file);
    EXPECT_EQ(store.GetInt("score"), 50);
    store.RaiseInt("score", 60);
    store.SetInt("sound", 0);
    EXPECT_EQ(store.GetInt("score"), 60);  // this run keeps its own result
    EXPECT_EQ(ReadRaw(file), newer);
    int said = 0;
    for (const std::string& line : Log::Lines())
        said += line.find("newer version") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// A link at the store's path is read and written through while it stays inside the data folder;
// one that leads out is neither read nor written through (the last good copy keeps saving).
TEST_F(StoreTest, LinksAreFollowedOnlyInsideTheDataFolder) {
    const std::filesystem::path outside = folder.string() + "-outside";
    struct Case {
        const char* name;
        std::filesystem::path link;    // what the link names
        std::filesystem::path target;  // the file it reaches, written beforehand with score 30
        bool inside;
    };
    const Case cases[] = {
        {"relative, inside", "saves/real.txt", folder / "saves/real.txt", true},
        {"absolute, inside", folder / "saves/real.txt", folder / "saves/real.txt", true},
        {"up and out", "../" + outside.filename().string() + "/real.txt", outside / "real.txt", false},
        {"absolute, outside", outside / "real.txt", outside / "real.txt", false},
        {"endless device", "/dev/zero", "/dev/zero", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(outside);
        const std::string before = "tank-battle-store 1\nscore 30\n";
        if (c.target != "/dev/zero")
            WriteRaw(c.target, before);
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink(c.link, file);
        Log::Clear();
        EXPECT_TRUE(InChild([&] {
            IntStore store(file);
            if (store.GetInt("score") != (c.inside ? 30 : 0))
                return 1;
            store.RaiseInt("score", 45);
            return 0;
        }));
        EXPECT_TRUE(std::filesystem::is_symlink(file));
        EXPECT_EQ(IntStore(file).GetInt("score"), 45);
        EXPECT_EQ(Log::Contains("leads out of the data folder"), !c.inside);
        if (c.target != "/dev/zero") {
            EXPECT_EQ(ReadRaw(c.target) == before, !c.inside);
        }
    }
    std::filesystem::remove_all(outside);
}

// Temporary files a killed writer left are removed at the next start; nothing else is.
TEST_F(StoreTest, TemporaryFilesOfAKilledWriterAreRemovedAtTheNextStart) {
    const std::pair<const char*, bool> names[] = {
        {"store.txt.tmp-4242-0-17", true},  {"store.txt.last-good.tmp-4242-1-17", true},
        {"store.txt.tmp-1-9-3", true},      {"notes.tmp-4242-0-17", false},
        {"store.txt.set-aside-1-2", false}, {"other.txt", false},
    };
    for (const auto& [name, left] : names)
        WriteRaw(folder / name, "tank-battle-store 1\nscore 9\n");
    IntStore store(file);
    for (const auto& [name, left] : names)
        EXPECT_NE(std::filesystem::exists(folder / name), left) << name;
}

}  // namespace
