#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// A FIFO planted where a file is expected. A reader that opens it and waits for a writer is
// released after `patience` by a writer that opens it and goes at once (so a test of a reader
// that blocks ends, and fails, instead of hanging); `released()` tells whether it had to.
class BlockingFifo {
public:
    explicit BlockingFifo(std::filesystem::path path, std::chrono::seconds patience = std::chrono::seconds(5))
        : path_(std::move(path)) {
        std::filesystem::remove(path_);
        ::mkfifo(path_.c_str(), 0644);
        watcher_ = std::thread([this, patience] {
            const auto deadline = std::chrono::steady_clock::now() + patience;
            while (!done_) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    // Succeeds only while a reader has it open, that is, waits in it.
                    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        released_ = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~BlockingFifo() {
        done_ = true;
        watcher_.join();
        std::filesystem::remove(path_);
    }
    BlockingFifo(const BlockingFifo&) = delete;
    BlockingFifo& operator=(const BlockingFifo&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool released() const { return released_; }

private:
    std::filesystem::path path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> released_{false};
    std::thread watcher_;
};
