#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The tool's files in a folder that may hold anything else: only the files named by `names` are
// ever replaced there, each in one step. They are staged in a hidden folder inside the target
// (locked while this run lives) and renamed over their names on Commit, so a failed run leaves
// the target as it was. What a killed run staged is cleaned by the next one.
class OutputFolder {
public:
    // `names`: every file the tool writes there (a name not written by a run is removed at its
    // Commit, so no stale output stays); `inputs`: the files the run read, never replaced.
    OutputFolder(std::filesystem::path target, std::vector<std::string> names,
                 std::vector<std::filesystem::path> inputs);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Refuses a target that is not a folder, an output name that is a folder, a link or anything
    // but a regular file, and an output that is one of the inputs; cleans a dead run's staging;
    // creates the target when missing and the staging folder. False with `error` set, having
    // changed nothing.
    bool Open(std::string& error);
    // Writes the file `name` into the staging folder; false with `error` set when any step fails.
    bool Write(const std::string& name, std::string_view bytes, std::string& error);
    // Renames each staged file over its name in the target.
    bool Commit(std::string& error);

    // The staging folder's name starts with this; the rest is the writer's process id.
    static constexpr const char* kStagingPrefix = ".river-builder-staging-";

private:
    bool CheckTarget(std::string& error) const;
    bool CreateTarget(std::string& error);
    void CleanDeadStaging() const;
    void Abandon();

    std::filesystem::path target_;
    std::vector<std::string> names_;
    std::vector<std::filesystem::path> inputs_;
    std::vector<std::string> written_;
    std::filesystem::path staging_;
    int stagingLock_ = -1;
    // Folders this run created for the target, deepest last; removed again if the run fails.
    std::vector<std::filesystem::path> created_;
};
