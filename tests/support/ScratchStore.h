#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/IntStore.h"

// Points the persistent store at a fresh folder for one test and removes it afterwards.
class ScratchStore {
public:
    explicit ScratchStore(const std::string& tag)
        : folder_(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        IntStore::SetFolder(folder_);
    }
    ~ScratchStore() {
        IntStore::SetFolder({});
        std::filesystem::remove_all(folder_);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Reads the store from disk again, as the next launch of the game would.
    void Reopen() const { IntStore::SetFolder(folder_); }

private:
    std::filesystem::path folder_;
};
