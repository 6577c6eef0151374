#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Files are written into a hidden staging folder beside the target and moved into the target
// only by Commit, so a failed run leaves nothing behind.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path target);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Creates the staging folder; false with `error` set when it cannot.
    bool Open(std::string& error);
    // Where to write the file `name` before the commit.
    std::filesystem::path Stage(const std::string& name);
    // Moves every staged file into the target (created if missing).
    bool Commit(std::string& error);

private:
    std::filesystem::path target_;
    std::filesystem::path staging_;
    std::vector<std::string> names_;
};
