#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// A worker thread that runs tasks once their time has come, in time order.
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
    bool OnWorker() const { return std::this_thread::get_id() == worker_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    bool running_ = false;
    bool stop_ = false;
    std::thread worker_;
};
