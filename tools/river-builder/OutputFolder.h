#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Files are written into a hidden staging folder beside the target, each write checked, and the
// staging folder replaces the target's whole contents in one step on Commit: a failed run
// leaves the target as it was, a finished one leaves exactly this run's files.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path target);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Creates the staging folder; false with `error` set when it cannot.
    bool Open(std::string& error);
    // Writes the file `name` into the staging folder; false with `error` set when any step fails.
    bool Write(const std::string& name, std::string_view bytes, std::string& error);
    // Puts the staged files in place of the target's contents (the target is created if missing).
    bool Commit(std::string& error);

private:
    std::filesystem::path target_;
    std::filesystem::path staging_;
};
