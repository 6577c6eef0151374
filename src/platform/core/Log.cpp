/*
 * Keeps log lines in one process-wide buffer and echoes them to stderr while echo is on. Each
 * public function takes the sink's mutex before touching it, so threads take turns.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace {
struct Sink {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool echo = true;
};

Sink& sink() {
    // Built on the first call, so logging works even during static initialisation elsewhere.
    static Sink s;
    return s;
}
}  // namespace

void Log::Write(const std::string& line) {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The 10001st line triggers the trim below, which drops the oldest 5000 and leaves 5001.
    s.lines.push_back(line);
    // Keeps memory bounded in long sessions; tests read far fewer lines than this.
    if (s.lines.size() > 10000)
        s.lines.erase(s.lines.begin(), s.lines.begin() + 5000);
    if (s.echo)
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::Lines() {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lines;
}

bool Log::Contains(const std::string& fragment) {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& l : s.lines) {
        // An empty fragment matches as soon as one line is held.
        if (l.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

void Log::Clear() {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lines.clear();
}

void Log::SetEcho(bool echo) {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}
