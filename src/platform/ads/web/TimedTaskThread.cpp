/*
 * Runs posted callbacks on the browser's event loop, with a single Emscripten timeout in place of
 * a thread. Post queues a callback and Arm sets the timeout for the earliest one; OnTimer then
 * runs what is due and arms again for the rest.
 */
#include "platform/ads/TimedTaskThread.h"

#include <emscripten/eventloop.h>

TimedTaskThread::TimedTaskThread() = default;

TimedTaskThread::~TimedTaskThread() {
    if (timer_)
        emscripten_clear_timeout(timer_);
}

bool TimedTaskThread::OnWorker() const {
    return running_;
}

void TimedTaskThread::Post(double delaySeconds, std::function<void()> task) {
    const auto delay = std::chrono::duration<double>(delaySeconds < 0 ? 0 : delaySeconds);
    tasks_.emplace(Clock::now() + std::chrono::duration_cast<Clock::duration>(delay), std::move(task));
    Arm();
}

void TimedTaskThread::Drain() {
    RunDue();
    Arm();
}

void TimedTaskThread::Arm() {
    if (tasks_.empty())
        return;
    const Clock::time_point due = tasks_.begin()->first;
    // With the timer set for 2 s from now, a task due in 5 s changes nothing, while one due in 1 s
    // replaces it.
    if (timer_ && armedFor_ <= due)
        return;
    if (timer_)
        emscripten_clear_timeout(timer_);
    const double ms = std::chrono::duration<double, std::milli>(due - Clock::now()).count();
    armedFor_ = due;
    timer_ = emscripten_set_timeout(&TimedTaskThread::OnTimer, ms > 0 ? ms : 0, this);
}

void TimedTaskThread::OnTimer(void* self) {
    auto* thread = static_cast<TimedTaskThread*>(self);
    // This timeout has fired; left set, it would make Arm believe a timer is still pending and the
    // queue would stall.
    thread->timer_ = 0;
    thread->RunDue();
    thread->Arm();
}

void TimedTaskThread::RunDue() {
    // Tasks posted meanwhile wait for their own time, as on the worker thread.
    while (!tasks_.empty() && tasks_.begin()->first <= Clock::now()) {
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        running_ = true;
        task();
        running_ = false;
    }
}
