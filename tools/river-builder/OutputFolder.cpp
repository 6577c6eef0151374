/*
 * Collects a run's files in a temporary folder next to the target and then renames that folder
 * into place. Open must succeed before Write, and Commit comes last, since both depend on the
 * paths Open settles. The staging path doubles as state: while it is non-empty, the destructor
 * deletes whatever lies there.
 */
#include "OutputFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/DurableFile.h"

namespace fs = std::filesystem;

OutputFolder::OutputFolder(fs::path target) : target_(std::move(target)) {}

OutputFolder::~OutputFolder() {
    std::error_code ignored;
    if (!staging_.empty())
        fs::remove_all(staging_, ignored);
}

bool OutputFolder::Open(std::string& error) {
    const fs::path absolute = fs::absolute(target_);
    // A trailing slash leaves the filename empty, so name and parent are then taken one level up:
    // "/w/out/" and "/w/out" both give the name "out" in "/w". Staging shares that parent, because
    // a rename cannot cross file systems.
    const fs::path name =
        absolute.filename().empty() ? absolute.parent_path().filename() : absolute.filename();
    const fs::path parent =
        absolute.filename().empty() ? absolute.parent_path().parent_path() : absolute.parent_path();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(absolute, ec)) && !fs::is_directory(fs::symlink_status(absolute, ec))) {
        error = "output '" + target_.string() + "' exists and is not a folder";
        return false;
    }
    std::string hidden = ".";
    hidden += name.string();
    hidden += ".staging-" + std::to_string(getpid());
    staging_ = parent / hidden;
    // A leftover folder of the same name has to go first: create_directories returns false for a
    // folder that already exists, which the next test takes as failure.
    fs::remove_all(staging_, ec);
    if (!fs::create_directories(staging_, ec) || ec) {
        error = "cannot create a folder beside '" + target_.string() + "': " + ec.message();
        staging_.clear();
        return false;
    }
    // Stored without the trailing slash, so that parent_path in Commit gives the real parent
    // folder.
    target_ = absolute.filename().empty() ? absolute.parent_path() : absolute;
    return true;
}

bool OutputFolder::Write(const std::string& name, std::string_view bytes, std::string& error) {
    return DurableFile::Write(staging_ / name, bytes, true, error);
}

bool OutputFolder::Commit(std::string& error) {
    std::error_code ec;
    const fs::path parent = target_.parent_path();
    if (!fs::exists(fs::symlink_status(target_, ec))) {
        if (::rename(staging_.c_str(), target_.c_str()) != 0) {
            error = "cannot create '" + target_.string() + "': " + std::strerror(errno);
            return false;
        }
        staging_.clear();
        return DurableFile::SyncFolder(parent, error);
    }
    // Swap the two folders in one step; the staging name then holds the old contents.
    if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        error = "cannot replace '" + target_.string() + "': " + std::strerror(errno);
        return false;
    }
    if (!DurableFile::SyncFolder(parent, error))
        return false;
    fs::remove_all(staging_, ec);
    staging_.clear();
    return true;
}
