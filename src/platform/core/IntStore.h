#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Persistent key → integer values in the per-user data folder.
//
// A committed value is never lost: every write replaces the file atomically and durably and
// refreshes a last good copy beside it; reading keeps every entry that parses (the copy fills
// in what the file lost, or the whole file when it cannot be read) and logs what was dropped.
// What the store cannot read it never writes over: a file it cannot open, one from a newer
// format, a link that leads out of the data folder. A folder in the file's place is moved aside;
// temporary files a killed writer left are removed at the next start.
//
// Several running copies of the game share the file. Each write takes the folder's lock, re-reads
// the file and changes only its own keys: SetInt is last-writer-wins for that key, RaiseInt (the
// high score) only ever grows the stored value; other keys keep what is on disk. The lock is
// taken without waiting: while another copy holds it, the new value lives in memory (reads see
// it at once) and a retry thread writes it when the lock comes free, so no frame waits on
// another process. (The browser has one process and no contention: the thread never starts.)
//
// Without a usable data folder the store keeps its values in memory and says so once.
class IntStore {
public:
    // An empty `file` keeps the values in memory only.
    explicit IntStore(std::filesystem::path file);
    // Writes still waiting for the lock get a second more.
    ~IntStore();
    IntStore(const IntStore&) = delete;
    IntStore& operator=(const IntStore&) = delete;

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
    // Waits up to `timeout` for writes held back by another copy's lock; true when none is left.
    bool WaitForWrites(std::chrono::milliseconds timeout);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path lastGoodCopy() const;
    // False when writes cannot reach a file (no data folder).
    bool saving() const { return !file_.empty(); }
    // Runs after the temporary file is written and before the rename (lets tests crash there).
    std::function<void(const std::filesystem::path&)> beforeRename;

private:
    struct Change {
        enum class Kind { Set, Raise, Delete };
        Kind kind;
        std::string key;
        int value = 0;
    };
    struct Disk {
        std::map<std::string, int> values;
        // False when the file holds values that could not be read (overwriting would lose them).
        bool safeToReplace = true;
        // Where the file's contents live: the file, or its link's target inside the data folder;
        // empty when the link leads elsewhere.
        std::filesystem::path target;
    };
    static void Apply(std::map<std::string, int>& values, const Change& change);
    // Adds `change`, dropping the changes it overrides: a slider dragged while nothing can be
    // written keeps a change or two per key, not one per step.
    static void Append(std::vector<Change>& changes, const Change& change);
    Disk Read();
    std::filesystem::path Target();
    void Submit(const Change& change);
    // Writes the waiting changes when the lock is free at once; false when it is not, or when
    // the retry thread is writing (it then takes these changes too).
    bool TryWrite();
    void RetryLoop();
    void StartRetry();
    bool Write(const Disk& disk);
    void MoveFolderAside(const std::filesystem::path& target);
    void RemoveLeftovers();
    void SayOnce(const std::string& line);

    std::filesystem::path file_;
    // Guards the fields below it up to `writing_`; never held during file work.
    mutable std::mutex mutex_;
    std::map<std::string, int> values_;
    std::vector<Change> pending_;
    // The changes the writing thread took from `pending_` and is writing now.
    std::vector<Change> writingNow_;
    // Changes that could not be written (the file is not ours to replace): kept for this run and
    // written with the next change that can be.
    std::vector<Change> unsaved_;
    std::set<std::string> said_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point giveUpAt_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    // Held by whichever thread writes the file.
    std::mutex writing_;
    bool leftoversRemoved_ = false;
    std::thread retry_;
};
