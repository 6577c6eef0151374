#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program a test or benchmark starts, with its standard output and error read through pipes; killed
// and reaped on destruction if it is still running, so no test leaves a process behind.
class ChildProcess {
public:
    ChildProcess(const std::string& path, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads output until a line of standard output starts with `prefix`; that line, or nothing
    // once `timeout` has passed or the output ended.
    std::optional<std::string> WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout);
    // Reads what output is there without waiting: a program whose pipe is full stops.
    void Poll() { Pump(std::chrono::milliseconds(0)); }
    void Signal(int signal);
    // The exit status (128 + signal when killed by one), or nothing once `timeout` has passed.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

    // Everything read so far.
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    pid_t pid() const { return pid_; }

private:
    // Reads what is there, waiting at most `wait`; false when both pipes have ended.
    bool Pump(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    std::string out_, err_;
    std::size_t scanned_ = 0;
    std::optional<int> status_;
};
