#pragma once

#include <filesystem>

// An exclusive advisory lock on a lock file, held for the object's life, so that two running
// copies of the game take turns at a read-modify-write of the same file. Without a lock file
// (read-only folder) the holder goes ahead unlocked.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
