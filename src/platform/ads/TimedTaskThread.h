#pragma once

#include <chrono>
#include <functional>
#include <map>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

// Runs tasks once their time has come, in time order, away from the caller's frame: on a worker
// thread on the desktop; in the browser on the page's timers, between frames on the main thread
// (a worker there needs shared memory, which a page served over plain HTTP to a phone on the
// local network cannot have).
class TimedTaskThread {
public:
    using Clock = std::chrono::steady_clock;

    TimedTaskThread();
    ~TimedTaskThread();
    TimedTaskThread(const TimedTaskThread&) = delete;
    TimedTaskThread& operator=(const TimedTaskThread&) = delete;

    void Post(double delaySeconds, std::function<void()> task);
    // Blocks until every task due by now has run (tests).
    void Drain();
    bool OnWorker() const;

private:
#ifdef __EMSCRIPTEN__
    static void OnTimer(void* self);
    void RunDue();
    // One page timer is armed at a time, for the earliest task.
    void Arm();

    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    long timer_ = 0;
    Clock::time_point armedFor_;
    bool running_ = false;
#else
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    bool running_ = false;
    bool stop_ = false;
    std::thread worker_;
#endif
};
