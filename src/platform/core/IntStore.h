#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Persistent key → integer values in the per-user data folder.
//
// A committed value is never lost: every write replaces the file atomically and durably and
// refreshes a last good copy beside it; reading keeps every entry that parses (the copy fills
// in what the file lost, or the whole file when it cannot be read) and logs what was dropped.
//
// Several running copies of the game share the file. Each write takes the folder's lock,
// re-reads the file and changes only its own key: SetInt is last-writer-wins for that key,
// RaiseInt (the high score) only ever grows the stored value; other keys keep what is on disk.
//
// Without a usable data folder the store keeps its values in memory and says so once.
class IntStore {
public:
    // An empty `file` keeps the values in memory only.
    explicit IntStore(std::filesystem::path file);

    // The process-wide store in the data folder.
    static IntStore& Default();
    // Points the process-wide store at another folder (tests); empty restores the user's folder.
    static void SetFolder(const std::filesystem::path& folder);
    // $XDG_DATA_HOME/TankBattle/tank-battle, or ~/.local/share/… when XDG_DATA_HOME is unset,
    // empty or relative; none when neither gives an absolute folder.
    static std::optional<std::filesystem::path> UserFolder();
    // Runs after every successful write with the file written (a browser build syncs it out).
    static void SetAfterWrite(std::function<void(const std::filesystem::path&)> hook);

    int GetInt(const std::string& key, int fallback = 0) const;
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    // Stores the larger of `value` and the value stored now (missing counts as `value`).
    void RaiseInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    // Reads the file again.
    void Reload();

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path lastGoodCopy() const;
    // False when writes cannot reach a file (no data folder).
    bool saving() const { return !file_.empty(); }
    // Runs after the temporary file is written and before the rename (lets tests crash there).
    std::function<void(const std::filesystem::path&)> beforeRename;

private:
    struct Disk {
        std::map<std::string, int> values;
        // False when the file holds values that could not be read (overwriting would lose them).
        bool safeToReplace = true;
    };
    Disk Read() const;
    // Under the lock: re-read, let `change` edit the values, write them back.
    void Update(const std::function<void(std::map<std::string, int>&)>& change);
    bool Write(const std::map<std::string, int>& values);
    void WarnNotSaving();

    std::filesystem::path file_;
    std::map<std::string, int> values_;
    bool warnedNotSaving_ = false;
};
