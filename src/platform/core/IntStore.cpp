/*
 * Keeps integer values in memory, backed by a text file and a second copy beside it. Getters
 * answer from memory alone, so another process's changes show only after Reload or the next change
 * made here. Every change goes through Update, which locks, reads both files, edits the merged
 * values and writes them back. With an empty path the same calls work on memory only.
 */
#include "platform/core/IntStore.h"

#include <cstdlib>
#include <memory>

#include "platform/core/DurableFile.h"
#include "platform/core/FileLock.h"
#include "platform/core/Log.h"
#include "platform/core/StoreText.h"

namespace {

constexpr const char* kFileName = "store.txt";
// Far more than the game writes; a larger file is not ours to read in full.
constexpr std::size_t kMaxFileSize = 64 * 1024;

// Held in a function so that it is built on first use, whatever the order of static
// initialisation. The two below work the same way.
std::unique_ptr<IntStore>& defaultStore() {
    static std::unique_ptr<IntStore> store;
    return store;
}

std::filesystem::path& folderOverride() {
    static std::filesystem::path folder;
    return folder;
}

std::function<void(const std::filesystem::path&)>& afterWrite() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and relative values all count as absent.
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path Suffixed(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    // Appends to the file name, where `/=` would add a path component: store.txt becomes
    // store.txt.lock.
    p += suffix;
    return p;
}

}  // namespace

IntStore::IntStore(std::filesystem::path file) : file_(std::move(file)) {
    Reload();
}

std::optional<std::filesystem::path> IntStore::UserFolder() {
    if (!folderOverride().empty())
        return folderOverride();
    std::optional<std::filesystem::path> base = AbsoluteFromEnv("XDG_DATA_HOME");
    if (!base) {
        base = AbsoluteFromEnv("HOME");
        if (!base)
            return std::nullopt;
        *base /= ".local/share";
    }
    return *base / "TankBattle" / "tank-battle";
}

IntStore& IntStore::Default() {
    auto& store = defaultStore();
    if (!store) {
        std::optional<std::filesystem::path> folder = UserFolder();
        std::error_code ec;
        // create_directories returns false for a folder that already exists, so that case is
        // tested first.
        if (folder && !std::filesystem::is_directory(*folder, ec) &&
            !std::filesystem::create_directories(*folder, ec)) {
            Log::Write("IntStore: cannot create the data folder " + folder->string() + ": " + ec.message());
            folder.reset();
        }
        // An empty path puts the store in memory-only mode.
        store = std::make_unique<IntStore>(folder ? *folder / kFileName : std::filesystem::path());
    }
    return *store;
}

void IntStore::SetFolder(const std::filesystem::path& folder) {
    folderOverride() = folder;
    // The next Default() builds a store for the new folder. References from earlier calls end here
    // and must not be kept.
    defaultStore().reset();
}

void IntStore::SetAfterWrite(std::function<void(const std::filesystem::path&)> hook) {
    afterWrite() = std::move(hook);
}

std::filesystem::path IntStore::lastGoodCopy() const {
    return file_.empty() ? file_ : Suffixed(file_, ".last-good");
}

int IntStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool IntStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void IntStore::SetInt(const std::string& key, int value) {
    if (!StoreText::ValidKey(key)) {
        Log::Write("IntStore: refused a key with blanks, control characters or no characters");
        return;
    }
    Update([&](std::map<std::string, int>& values) { values[key] = value; });
}

void IntStore::RaiseInt(const std::string& key, int value) {
    if (!StoreText::ValidKey(key)) {
        Log::Write("IntStore: refused a key with blanks, control characters or no characters");
        return;
    }
    Update([&](std::map<std::string, int>& values) {
        // emplace leaves an existing entry alone, so the comparison is with the value just read
        // under the lock. With 300 stored, 250 changes nothing and 400 replaces it.
        auto [it, added] = values.emplace(key, value);
        if (!added && value > it->second)
            it->second = value;
    });
}

void IntStore::DeleteKey(const std::string& key) {
    // Removing an absent key is harmless, though the file is still rewritten.
    Update([&](std::map<std::string, int>& values) { values.erase(key); });
}

void IntStore::Reload() {
    if (file_.empty()) {
        WarnNotSaving();
        return;
    }
    values_ = Read().values;
}

// Merges the two files, with the main file's entries laid over the copy's. If the copy has a=1,
// b=2 and the file yields only a=5, the result is a=5, b=2.
IntStore::Disk IntStore::Read() const {
    Disk disk;
    // The last good copy first: the file's own entries, where they parse, are newer.
    const DurableFile::ReadResult copy = DurableFile::Read(lastGoodCopy(), kMaxFileSize);
    if (copy.status == DurableFile::Status::Ok)
        disk.values = StoreText::Parse(copy.text).values;
    const DurableFile::ReadResult main = DurableFile::Read(file_, kMaxFileSize);
    const std::string name = file_.string();
    const bool recovered = copy.status == DurableFile::Status::Ok;
    switch (main.status) {
        case DurableFile::Status::Missing:
            // Nothing at the path means nothing to lose, so the copy's values, or none, may be
            // written there.
            return disk;
        case DurableFile::Status::NotRegular:
            Log::Write("IntStore: " + main.error +
                       (recovered ? "; using the last good copy" : "; starting empty"));
            return disk;
        case DurableFile::Status::Unreadable:
            Log::Write("IntStore: " + main.error +
                       (recovered ? "; using the last good copy" : "; not saving over it"));
            // With a copy to stand in, the file may be replaced. Without one, a write could
            // destroy values that nobody has read.
            disk.safeToReplace = recovered;
            return disk;
        case DurableFile::Status::Ok:
            break;
    }
    const StoreText::Parsed parsed = StoreText::Parse(main.text);
    if (parsed.newerVersion)
        Log::Write("IntStore: " + name +
                   " was written by a newer version; keeping the entries this one reads");
    if (main.truncated)
        Log::Write("IntStore: " + name + " is longer than " + std::to_string(kMaxFileSize) +
                   " bytes; dropped what follows");
    for (const std::string& line : parsed.dropped)
        Log::Write("IntStore: " + name + " " + line + " dropped");
    // Assignment, not insert, so that the main file wins over the copy.
    for (const auto& [key, value] : parsed.values)
        disk.values[key] = value;
    return disk;
}

void IntStore::Update(const std::function<void(std::map<std::string, int>&)>& change) {
    if (file_.empty()) {
        change(values_);
        WarnNotSaving();
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // The lock has its own file because each write renames a new file over the store, and a lock
    // on the store would stay with the replaced one. It is held until this function returns.
    FileLock lock(Suffixed(file_, ".lock"));
    Disk disk = Read();
    change(disk.values);
    // Memory takes the change before the write is tried, so this run sees the new value even if
    // saving fails.
    values_ = disk.values;
    if (!disk.safeToReplace) {
        Log::Write("IntStore: " + file_.string() + " cannot be read; kept the new value for this run only");
        return;
    }
    // The hook runs with the lock still held. It must not write through this store, because a
    // second FileLock would wait for this one forever.
    if (Write(values_) && afterWrite())
        afterWrite()(file_);
}

bool IntStore::Write(const std::map<std::string, int>& values) {
    const std::string text = StoreText::Format(values);
    std::string error;
    // The main file goes first and the copy is refreshed only once that has succeeded, so a
    // failure here leaves the copy as it was.
    if (!DurableFile::Replace(file_, text, error, beforeRename)) {
        Log::Write("IntStore: " + error + "; the stored values are unchanged");
        return false;
    }
    if (!DurableFile::Replace(lastGoodCopy(), text, error))
        Log::Write("IntStore: " + error + "; the last good copy is older than the file");
    // A failed copy is only logged, because the value is already in the main file.
    return true;
}

void IntStore::WarnNotSaving() {
    if (warnedNotSaving_)
        return;
    // Set once per store, as Reload and every later Update would otherwise repeat the message.
    warnedNotSaving_ = true;
    Log::Write(
        "IntStore: no usable data folder (HOME and XDG_DATA_HOME); playing without saving the high score");
}
