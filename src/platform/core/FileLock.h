#pragma once

#include <filesystem>

// An exclusive advisory lock on a lock file, held for the object's life, so that two running
// copies of the game take turns at a read-modify-write of the same file. It is taken without
// waiting: when another holder has it, `busy()` tells the caller to come back later. Without a
// lock file (read-only folder) the holder goes ahead unlocked.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};
