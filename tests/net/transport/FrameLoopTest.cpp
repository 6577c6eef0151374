// Frames against absolute deadlines: never early, a slow frame is caught up on, a long stall
// moves the schedule on instead of racing through it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "net/desktop/FrameLoop.h"

namespace {

using namespace std::chrono_literals;
using Clock = net::FrameLoop::Clock;

struct Played {
    std::vector<Clock::time_point> began;
    long late = 0, skipped = 0;
    Clock::time_point start;
};

// Steps `frames` frames of `period`; frame `slowFrame` takes `stall` of wall time.
Played Play(Clock::duration period, int frames, int slowFrame, Clock::duration stall) {
    boost::asio::io_context io{1};
    Played run;
    net::FrameLoop loop(io, period, [&] {
        run.began.push_back(Clock::now());
        if (static_cast<int>(run.began.size()) == slowFrame)
            std::this_thread::sleep_for(stall);
        return static_cast<int>(run.began.size()) < frames;
    });
    run.start = Clock::now();
    loop.Start();
    io.run_for(10s);
    run.late = loop.LateFrames();
    run.skipped = loop.SkippedFrames();
    EXPECT_FALSE(loop.Running());
    EXPECT_EQ(loop.Frames(), frames);
    EXPECT_EQ(loop.StepMicros().Count(), static_cast<std::size_t>(frames));
    return run;
}

TEST(FrameLoop, NeverEarlyAndCatchesUpAfterASlowFrame) {
    const auto period = 5ms;
    const Played run = Play(period, 30, 3, 30ms);
    // Frame n (from 1) is due n periods after the start, and never begins before.
    for (std::size_t n = 0; n < run.began.size(); ++n)
        EXPECT_GE(run.began[n] - run.start, static_cast<long>(n + 1) * period) << n;
    // The frames due during the stall run back to back: five began more than a period late.
    EXPECT_GE(run.late, 4);
    EXPECT_EQ(run.skipped, 0);
    EXPECT_GE(run.began.back() - run.start, 30 * period);
}

TEST(FrameLoop, LongStallMovesTheScheduleOn) {
    const auto period = 2ms;
    const Played run = Play(period, 40, 2, 100ms);
    // 50 frames fell due in the stall; 12 are caught up on, the rest given up.
    EXPECT_GE(run.skipped, 30);
    EXPECT_GE(run.late, 10);
}

}  // namespace
