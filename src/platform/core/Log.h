#pragma once

#include <string>
#include <vector>

// The engine's log: plain lines, kept in memory for tests and echoed to stderr.
class Log {
public:
    static void Write(const std::string& line);
    // A copy: other threads (the ad network's) may write while the caller reads.
    static std::vector<std::string> Lines();
    static bool Contains(const std::string& fragment);
    static void Clear();
    static void SetEcho(bool echo);
};
