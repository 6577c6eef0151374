#pragma once

#include <string>
#include <vector>

// The engine's log: plain lines, kept in memory for tests and echoed to stderr.
class Log {
public:
    static void Write(const std::string& line);
    static const std::vector<std::string>& Lines();
    static bool Contains(const std::string& fragment);
    static void Clear();
    static void SetEcho(bool echo);
};
