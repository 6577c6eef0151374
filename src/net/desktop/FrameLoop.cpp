/*
 * Runs a step at fixed deadlines: Wait arms the timer for next_, and Due runs whatever has come
 * due and arms it again.
 */
#include "net/desktop/FrameLoop.h"

namespace net {

FrameLoop::FrameLoop(boost::asio::io_context& io, Clock::duration period, std::function<bool()> step)
    : timer_(io), period_(period), step_(std::move(step)) {}

void FrameLoop::Start() {
    running_ = true;
    next_ = Clock::now() + period_;
    Wait();
}

void FrameLoop::Stop() {
    running_ = false;
    timer_.cancel();
}

void FrameLoop::Wait() {
    timer_.expires_at(next_);
    timer_.async_wait([this](const boost::system::error_code& ec) {
        if (!ec && running_)
            Due();
    });
}

void FrameLoop::Due() {
    for (int stepped = 0; running_ && Clock::now() >= next_; ++stepped) {
        if (stepped == maxCatchUp) {
            // Counts the deadlines already passed and moves next_ beyond now. With a 10 ms period,
            // next_ at 100 and now at 135, behind is 3 + 1 = 4 and next_ becomes 140, still on the
            // original grid.
            const auto behind = (Clock::now() - next_) / period_ + 1;
            skipped_ += static_cast<long>(behind);
            next_ += behind * period_;
            break;
        }
        const Clock::time_point began = Clock::now();
        if (began - next_ > period_)
            ++late_;
        const bool more = step_();
        stepMicros_.Add(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
        ++frames_;
        next_ += period_;
        if (!more)
            running_ = false;
    }
    if (running_)
        Wait();
}

}  // namespace net
