/*
 * Keeps integers in memory and mirrors them to a text file and a last good copy. A setter goes
 * through Submit, which applies the change in memory at once, queues it and tries to write on the
 * calling thread; when a lock is taken, a retry thread repeats the attempt. TryWrite re-reads the
 * disk and replays the queued changes on it, so a write carries differences and not a stale map.
 * Of the two mutexes, writing_ is taken first and covers the file work; mutex_ is taken inside it
 * for short moments to move data.
 */
#include "platform/core/IntStore.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/core/DurableFile.h"
#include "platform/core/FileLock.h"
#include "platform/core/Log.h"
#include "platform/core/StoreText.h"

namespace {

constexpr const char* kFileName = "store.txt";
// Far more than the game writes; a larger file is not ours to read in full.
constexpr std::size_t kMaxFileSize = 64 * 1024;
// With one second to finish, a closing store gets roughly 50 attempts at this interval.
constexpr auto kRetryInterval = std::chrono::milliseconds(20);
// How long a closing store still tries to write what another copy's lock held back.
constexpr auto kFinishTime = std::chrono::seconds(1);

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

// Looks only at the first character: an unset, empty or relative value counts as absent, so the
// data folder never depends on the working directory.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

// Appends to the name itself, where the / operator would make a child: store.txt with .lock gives
// store.txt.lock in the same folder.
std::filesystem::path Suffixed(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Compares whole path components: /a/b/c is inside /a/b, but /a/bc is not, and neither is /a/b
// itself. Both paths must already be resolved, since links and dots are not followed here.
bool StrictlyInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathAt != path.end();
}

bool CreateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Another copy of the game may have made it at the same moment: what counts is that it is there.
    std::error_code statError;
    if (std::filesystem::is_directory(folder, statError))
        return true;
    Log::Write("IntStore: cannot create the data folder " + folder.string() + ": " +
               (ec ? ec.message() : "something else is in its place"));
    return false;
}

}  // namespace

IntStore::IntStore(std::filesystem::path file) : file_(std::move(file)) {
    Reload();
    if (file_.empty())
        return;
    // RemoveLeftovers needs both locks: writing_ for its flag, and the file lock to know that no
    // other copy is in the middle of a write. Without the file lock the cleanup is left to a later
    // TryWrite.
    std::lock_guard<std::mutex> writing(writing_);
    const FileLock lock(Suffixed(file_, ".lock"));
    if (lock.held())
        RemoveLeftovers();
}

IntStore::~IntStore() {
    {
        // The flag and the deadline are set under mutex_, so the retry thread cannot miss them
        // between its checks and its wait. The join must come before the members that thread uses
        // are destroyed.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        giveUpAt_ = std::chrono::steady_clock::now() + kFinishTime;
    }
    wake_.notify_all();
    if (retry_.joinable())
        retry_.join();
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
        // Without a folder the store gets an empty path, which the other methods take as memory
        // only.
        if (folder && !CreateFolder(*folder))
            folder.reset();
        store = std::make_unique<IntStore>(folder ? *folder / kFileName : std::filesystem::path());
    }
    return *store;
}

// Destroys the current store, which may wait for its last writes, so references from an earlier
// Default() are no longer valid. The next Default() builds a store in the new folder.
void IntStore::SetFolder(const std::filesystem::path& folder) {
    folderOverride() = folder;
    defaultStore().reset();
}

void IntStore::SetAfterWrite(std::function<void(const std::filesystem::path&)> hook) {
    afterWrite() = std::move(hook);
}

std::filesystem::path IntStore::lastGoodCopy() const {
    return file_.empty() ? file_ : Suffixed(file_, ".last-good");
}

int IntStore::GetInt(const std::string& key, int fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool IntStore::HasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

void IntStore::SetInt(const std::string& key, int value) {
    if (!StoreText::ValidKey(key)) {
        Log::Write("IntStore: refused a key with blanks, control characters or no characters");
        return;
    }
    Submit({Change::Kind::Set, key, value});
}

void IntStore::RaiseInt(const std::string& key, int value) {
    if (!StoreText::ValidKey(key)) {
        Log::Write("IntStore: refused a key with blanks, control characters or no characters");
        return;
    }
    Submit({Change::Kind::Raise, key, value});
}

void IntStore::DeleteKey(const std::string& key) {
    Submit({Change::Kind::Delete, key});
}

void IntStore::Apply(std::map<std::string, int>& values, const Change& change) {
    switch (change.kind) {
        case Change::Kind::Set:
            values[change.key] = change.value;
            break;
        case Change::Kind::Raise: {
            // emplace leaves an existing entry alone, so a missing key takes the value even when
            // it is negative, and a present one only grows: 40 raised by 30 stays 40, raised by 50
            // becomes 50.
            auto [it, added] = values.emplace(change.key, change.value);
            if (!added && change.value > it->second)
                it->second = change.value;
            break;
        }
        case Change::Kind::Delete:
            values.erase(change.key);
            break;
    }
}

void IntStore::Append(std::vector<Change>& changes, const Change& change) {
    const auto sameKey = [&](const Change& c) { return c.key == change.key; };
    // Set and Delete decide the result whatever came before, so earlier changes to the key can go.
    if (change.kind != Change::Kind::Raise) {
        changes.erase(std::remove_if(changes.begin(), changes.end(), sameKey), changes.end());
    } else if (auto last = std::find_if(changes.rbegin(), changes.rend(), sameKey);
               last != changes.rend() && last->kind == Change::Kind::Raise) {
        // Two raises in a row fold into the larger: 10 then 30 leaves one raise to 30. A raise
        // that follows a Set or Delete is queued after it instead, because its result depends on
        // that change being applied first.
        last->value = std::max(last->value, change.value);
        return;
    }
    changes.push_back(change);
}

void IntStore::Reload() {
    if (file_.empty()) {
        SayOnce(
            "IntStore: no usable data folder (HOME and XDG_DATA_HOME); playing without saving the high "
            "score");
        return;
    }
    // The disk is read before mutex_ is taken: Read may call SayOnce, which locks the same
    // non-recursive mutex.
    const Disk disk = Read();
    std::lock_guard<std::mutex> lock(mutex_);
    values_ = disk.values;
    // Oldest changes first, so that for one key the latest Set or Delete has the last word over
    // what the disk held.
    for (const std::vector<Change>* changes : {&unsaved_, &writingNow_, &pending_}) {
        for (const Change& change : *changes)
            Apply(values_, change);
    }
}

bool IntStore::WaitForWrites(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Changes moved to unsaved_ do not count as waiting, so true means that no attempt is
    // outstanding, not that everything reached the disk.
    return drained_.wait_for(lock, timeout, [this] { return pending_.empty() && writingNow_.empty(); });
}

std::filesystem::path IntStore::Target() {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file_, ec)))
        return file_;
    // The folder is resolved as well, so a data folder that is itself reached through a link still
    // compares equal to the start of its file's path.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(file_.parent_path(), ec);
    std::filesystem::path target;
    if (!ec)
        target = std::filesystem::weakly_canonical(file_, ec);
    if (!ec && StrictlyInside(target, folder))
        return target;
    SayOnce("IntStore: " + file_.string() +
            " is a link that leads out of the data folder; not reading or writing through it, "
            "saving to the last good copy");
    return {};
}

IntStore::Disk IntStore::Read() {
    Disk disk;
    // The last good copy first: the file's own entries, where they parse, are newer.
    const DurableFile::ReadResult copy = DurableFile::Read(lastGoodCopy(), kMaxFileSize);
    const bool recovered = copy.status == DurableFile::Status::Ok;
    if (recovered) {
        const StoreText::Parsed parsed = StoreText::Parse(copy.text, copy.truncated);
        disk.values = parsed.values;
        if (parsed.newerVersion) {
            disk.safeToReplace = false;
            SayOnce("IntStore: " + lastGoodCopy().string() +
                    " was written by a newer version of the game; not saving over it");
        }
    }
    // An empty target leaves safeToReplace true: Write then skips the main file and saves only the
    // copy.
    disk.target = Target();
    if (disk.target.empty())
        return disk;
    const DurableFile::ReadResult main = DurableFile::Read(disk.target, kMaxFileSize);
    const std::string name = disk.target.string();
    switch (main.status) {
        case DurableFile::Status::Missing:
            return disk;
        // Stays safe to replace, which lets Write move a folder out of the way.
        case DurableFile::Status::NotRegular:
            SayOnce("IntStore: " + main.error +
                    (recovered ? "; using the last good copy" : "; starting empty"));
            return disk;
        case DurableFile::Status::Unreadable:
            // The copy may be older than what the file holds: never write it back over the file.
            SayOnce("IntStore: " + main.error + (recovered ? "; using the last good copy for now, " : "; ") +
                    "not saving over it");
            disk.safeToReplace = false;
            return disk;
        case DurableFile::Status::Ok:
            break;
    }
    const StoreText::Parsed parsed = StoreText::Parse(main.text, main.truncated);
    if (parsed.newerVersion) {
        disk.safeToReplace = false;
        SayOnce("IntStore: " + name +
                " was written by a newer version of the game; reading the entries this one knows and "
                "not saving over it");
    }
    if (main.truncated)
        SayOnce("IntStore: " + name + " is longer than " + std::to_string(kMaxFileSize) +
                " bytes; dropped what follows, from the line the limit cuts");
    for (const std::string& line : parsed.dropped)
        SayOnce("IntStore: " + name + " " + line + " dropped");
    // Overlays the file on the copy key by key: a copy with a=1, b=2 and a file with only a=3 give
    // a=3, b=2.
    for (const auto& [key, value] : parsed.values)
        disk.values[key] = value;
    return disk;
}

void IntStore::Submit(const Change& change) {
    {
        // Memory and queue change under one lock, so a write finishing on another thread cannot
        // replace values_ between the two and lose the change.
        std::lock_guard<std::mutex> lock(mutex_);
        Apply(values_, change);
        if (!file_.empty())
            Append(pending_, change);
    }
    if (file_.empty()) {
        Reload();  // says once that nothing is saved
        return;
    }
    if (!TryWrite())
        StartRetry();
}

// Returns true once the queue was taken, even if the disk refused it; those changes go to
// unsaved_, so the retry thread does not spin on a lasting failure. False means the queue was not
// touched. Call it without holding mutex_.
bool IntStore::TryWrite() {
    std::unique_lock<std::mutex> writing(writing_, std::try_to_lock);
    if (!writing.owns_lock())
        return false;
    std::error_code ec;
    // The lock file lives in this folder, so the folder has to exist before the lock is tried.
    std::filesystem::create_directories(file_.parent_path(), ec);
    const FileLock lock(Suffixed(file_, ".lock"));
    if (lock.busy())
        return false;
    if (lock.held())
        RemoveLeftovers();
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // writingNow_ is empty here, as each pass clears it before giving up writing_; the swap
        // therefore leaves pending_ empty for new changes, while Reload can still see the ones
        // being written.
        writingNow_.swap(pending_);
    }
    // Only this thread, holding `writing_`, changes `unsaved_` and `writingNow_`.
    Disk disk = Read();
    // Replaying onto fresh disk values keeps what other copies wrote: if the disk holds 90 and
    // this one raises to 50, 90 stays and memory learns it below.
    for (const Change& change : unsaved_)
        Apply(disk.values, change);
    for (const Change& change : writingNow_)
        Apply(disk.values, change);
    const bool written = disk.safeToReplace && Write(disk);
    if (!disk.safeToReplace)
        SayOnce("IntStore: " + file_.string() + " is kept as it is; new values last for this run only");
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (written) {
            unsaved_.clear();
        } else {
            // Goes through Append so that a long run without saving does not pile up overridden
            // changes.
            for (const Change& change : writingNow_)
                Append(unsaved_, change);
        }
        writingNow_.clear();
        // Takes in other copies' keys too, then reapplies what was submitted during the file work,
        // which disk.values lacks.
        values_ = disk.values;
        for (const Change& change : pending_)
            Apply(values_, change);
    }
    drained_.notify_all();
    if (written && afterWrite())
        afterWrite()(file_);
    return true;
}

void IntStore::StartRetry() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The thread is started once and lives until the destructor; later calls only wake it.
    if (!retry_.joinable())
        retry_ = std::thread(&IntStore::RetryLoop, this);
    wake_.notify_one();
}

// Holds mutex_ except while writing or waiting. With an empty queue it sleeps until notified, or
// ends if the store is closing.
void IntStore::RetryLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (pending_.empty()) {
            if (stopping_)
                return;
            wake_.wait(lock);
            continue;
        }
        // Checked only while changes remain, so a closing store whose queue drains ends at once.
        // Clearing the queue also releases callers in WaitForWrites.
        if (stopping_ && std::chrono::steady_clock::now() >= giveUpAt_) {
            Log::Write("IntStore: another copy of the game kept " + file_.string() + " locked; " +
                       std::to_string(pending_.size()) + " changes were not saved");
            pending_.clear();
            drained_.notify_all();
            return;
        }
        // TryWrite locks mutex_ itself and does file work, so it has to be released first.
        lock.unlock();
        const bool wrote = TryWrite();
        lock.lock();
        if (!wrote)
            wake_.wait_for(lock, kRetryInterval);
    }
}

bool IntStore::Write(const Disk& disk) {
    const std::string text = StoreText::Format(disk.values);
    std::string error;
    bool wroteFile = false;
    if (!disk.target.empty()) {
        // A rename cannot put a file over a folder, so a folder at the target has to go first.
        MoveFolderAside(disk.target);
        wroteFile = DurableFile::Replace(disk.target, text, error, beforeRename);
        if (!wroteFile)
            SayOnce("IntStore: " + error + "; saving to the last good copy only");
    }
    // The copy is written even when the file could not be: it is what the next start reads.
    if (!DurableFile::Replace(lastGoodCopy(), text, error)) {
        SayOnce("IntStore: " + error +
                (wroteFile ? "; the last good copy is older than the file"
                           : "; the stored values are unchanged"));
        // The file alone is enough for success: Read lets its entries win over the older copy.
        return wroteFile;
    }
    return true;
}

void IntStore::MoveFolderAside(const std::filesystem::path& target) {
    std::error_code ec;
    // The link itself is examined, not what it points to, so a link to a folder is not moved.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(target, ec)))
        return;
    // The time and process id keep a second folder set aside later from colliding with the first.
    const std::filesystem::path aside = Suffixed(
        target, ".set-aside-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()));
    std::filesystem::rename(target, aside, ec);
    SayOnce(ec ? "IntStore: a folder stands at " + target.string() + " and cannot be moved: " + ec.message()
               : "IntStore: a folder stood at " + target.string() + "; moved it to " + aside.string() +
                     " and saved in its place");
}

void IntStore::RemoveLeftovers() {
    // Scans the folder once per store, though every locked write calls it. The caller holds
    // writing_.
    if (leftoversRemoved_)
        return;
    leftoversRemoved_ = true;
    // Under the lock no other copy is between writing a temporary file and renaming it, so
    // every temporary file of ours here was left by a writer that died.
    const std::string prefixes[] = {file_.filename().string() + ".tmp-",
                                    lastGoodCopy().filename().string() + ".tmp-"};
    std::error_code ec;
    int removed = 0;
    for (auto it = std::filesystem::directory_iterator(file_.parent_path(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Searching backwards from position 0 matches only at the start of the name. The copy
        // needs its own prefix, since .last-good comes before .tmp- in its names.
        const bool ours = std::any_of(std::begin(prefixes), std::end(prefixes),
                                      [&](const std::string& p) { return name.rfind(p, 0) == 0; });
        std::error_code statError;
        if (ours && it->symlink_status(statError).type() == std::filesystem::file_type::regular &&
            std::filesystem::remove(it->path(), statError))
            ++removed;
    }
    if (removed > 0)
        Log::Write("IntStore: removed " + std::to_string(removed) +
                   " temporary files an interrupted write left");
}

// Remembers each full text, so messages differing in a path or error are logged separately. The
// caller must not hold mutex_; the log call runs after it is released.
void IntStore::SayOnce(const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!said_.insert(line).second)
            return;
    }
    Log::Write(line);
}
