#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

// Persistent key → integer values in the per-user data folder.
// Every write replaces the file atomically (temporary file, flush, rename), so a crash keeps
// either the old or the new contents; a missing, unreadable or corrupted file reads as empty.
class IntStore {
public:
    explicit IntStore(std::filesystem::path file);

    // The process-wide store in the data folder.
    static IntStore& Default();
    // Points the process-wide store at another folder (tests); empty restores the user's folder.
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path UserFolder();

    int GetInt(const std::string& key, int fallback = 0) const;
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    // Reads the file again.
    void Reload();

    const std::filesystem::path& file() const { return file_; }
    // Runs after the temporary file is written and before the rename (lets tests crash there).
    std::function<void(const std::filesystem::path&)> beforeRename;

private:
    void Load();
    void Save();

    std::filesystem::path file_;
    std::map<std::string, int> values_;
};
