/*
 * Runs posted callbacks one at a time on a worker thread, earliest due time first. Post stores a
 * callback under mutex_ and signals wake_; Run sleeps until the first one is due and calls it with
 * the mutex released. Drain blocks on idle_ until nothing is running or due.
 */
#include "platform/ads/TimedTaskThread.h"

TimedTaskThread::TimedTaskThread() : worker_([this] { Run(); }) {}

TimedTaskThread::~TimedTaskThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // A task already running is finished first; those still queued are dropped, since the loop
    // tests stop_ before taking another.
    worker_.join();
}

bool TimedTaskThread::OnWorker() const {
    return std::this_thread::get_id() == worker_.get_id();
}

void TimedTaskThread::Post(double delaySeconds, std::function<void()> task) {
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(delaySeconds < 0 ? 0 : delaySeconds));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.emplace(due, std::move(task));
    }
    wake_.notify_all();
}

void TimedTaskThread::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock,
               [this] { return !running_ && (tasks_.empty() || tasks_.begin()->first > Clock::now()); });
}

void TimedTaskThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (tasks_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto due = tasks_.begin()->first;
        if (due > Clock::now()) {
            idle_.notify_all();
            // A Post ends this wait early, and the loop then looks again for the earliest task.
            wake_.wait_until(lock, due);
            continue;
        }
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        running_ = true;
        // Released so that the task can call Post itself without deadlocking.
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
    }
}
