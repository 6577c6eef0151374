/*
 * Runs a program with its output and error on two pipes and gathers both as text. Pump does the
 * reading, and the waiting methods call it in short slices, so the program is drained while the
 * caller waits. A descriptor of -1 marks a pipe that has ended. The status is set once the child
 * is reaped, and from then on its pid must not be signalled, since the system may reuse it.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& args) {
    int out[2], err[2];
    // The flag closes these descriptors at exec; the copies dup2 makes don't carry it, so the
    // program gets the pipes as 1 and 2 alone.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        execv(path.c_str(), argv.data());
        // Reached when exec failed. _exit skips the exit handlers and buffered output copied from
        // the parent.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of output.
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
}

ChildProcess::~ChildProcess() {
    if (!status_) {
        // SIGKILL can't be ignored, so the blocking wait below isn't left to the program's
        // goodwill.
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (outFd_ >= 0)
        close(outFd_);
    if (errFd_ >= 0)
        close(errFd_);
}

bool ChildProcess::Pump(std::chrono::milliseconds wait) {
    // poll skips negative descriptors, so an ended pipe can stay in the array.
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 && errFd_ < 0)
        return false;
    if (poll(fds, 2, static_cast<int>(wait.count())) <= 0)
        return true;
    int* fdOf[2] = {&outFd_, &errFd_};
    std::string* textOf[2] = {&out_, &err_};
    for (int i = 0; i < 2; ++i) {
        // A hang-up can come with data still in the pipe, so it leads to a read; a read of 0 is
        // what closes it.
        if (*fdOf[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[4096];
        const ssize_t n = read(*fdOf[i], buffer, sizeof buffer);
        if (n > 0) {
            textOf[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
            close(*fdOf[i]);
            *fdOf[i] = -1;
        }
    }
    return outFd_ >= 0 || errFd_ >= 0;
}

std::optional<std::string> ChildProcess::WaitForLine(const std::string& prefix,
                                                     std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::size_t end;
        // Starts after the last line examined, so no line is returned twice; an unfinished line
        // waits for its newline.
        while ((end = out_.find('\n', scanned_)) != std::string::npos) {
            const std::string line = out_.substr(scanned_, end - scanned_);
            scanned_ = end + 1;
            if (line.rfind(prefix, 0) == 0)
                return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Pump(std::min(left, std::chrono::milliseconds(50))))
            return std::nullopt;
    }
}

void ChildProcess::Signal(int signal) {
    if (!status_)
        kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A program killed by signal 9 gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        // Keeps draining, or a program blocked on a full pipe could never exit.
        Pump(std::chrono::milliseconds(20));
    }
    // What the program wrote last; bounded, in case something it started holds the pipes.
    for (int i = 0; i < 50 && (outFd_ >= 0 || errFd_ >= 0); ++i)
        Pump(std::chrono::milliseconds(10));
    return status_;
}
