#pragma once

#include <chrono>
#include <functional>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "net/client/Samples.h"

namespace net {

// Calls a step once per period at absolute deadlines (start + n periods) on the io_context's
// own thread, so a slow frame never shifts the ones after it. Frames that fell behind are
// stepped back to back, at most `maxCatchUp` of them; a longer stall moves the schedule on.
class FrameLoop {
public:
    using Clock = std::chrono::steady_clock;

    // `step` returns false to stop the loop.
    FrameLoop(boost::asio::io_context& io, Clock::duration period, std::function<bool()> step);

    void Start();
    void Stop();
    bool Running() const { return running_; }

    // Frames stepped; those that began more than a period after their deadline; the frames the
    // schedule gave up after a long stall.
    long Frames() const { return frames_; }
    long LateFrames() const { return late_; }
    long SkippedFrames() const { return skipped_; }
    // Wall time of each step, microseconds.
    const Samples& StepMicros() const { return stepMicros_; }

    int maxCatchUp = 12;

private:
    void Wait();
    void Due();

    boost::asio::steady_timer timer_;
    Clock::duration period_;
    std::function<bool()> step_;
    Clock::time_point next_;
    bool running_ = false;
    long frames_ = 0, late_ = 0, skipped_ = 0;
    Samples stepMicros_;
};

}  // namespace net
