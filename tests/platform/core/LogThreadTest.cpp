#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/core/Log.h"

namespace {

// The ad network logs from its own thread while the game reads the log: every line read is
// whole, and the reader never sees the writer's vector change under it (run under TSan to see a
// race, under ASan to see a read of freed storage).
TEST(LogThreadTest, LinesReadWhileAnotherThreadWritesAreWhole) {
    Log::SetEcho(false);
    Log::Clear();
    const std::string line(64, 'x');
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Past the trimming point, so the writer also erases while the reader reads.
        for (int i = 0; i < 20000; ++i)
            Log::Write(line);
        done = true;
    });
    long torn = 0;
    long reads = 0;
    while (!done || reads == 0) {
        for (const std::string& read : Log::Lines())
            torn += read != line;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_FALSE(Log::Lines().empty());
    Log::Clear();
}

}  // namespace
