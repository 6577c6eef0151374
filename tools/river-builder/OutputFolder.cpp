/*
 * Puts a run's outputs into a target folder by staging them in a locked subfolder and renaming
 * them into place. The calls go in order: Open checks and creates the target, sweeps up after dead
 * runs and makes the staging folder; Write fills it; Commit renames and drops stale outputs.
 * Abandon is the shared undo step, used by Open's later failures, by Commit and by the destructor.
 * It works from staging_, stagingLock_ and created_, so those members must at each moment describe
 * exactly what this run still has to take back.
 */
#include "OutputFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <random>

#include "platform/core/DurableFile.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The writer's process id from a staging folder's name, or 0 when the name is not one.
pid_t StagingWriter(const std::string& name, const std::string& prefix) {
    // What follows the prefix must be a positive number, either alone or followed by a dash:
    // "4711" and "4711-83" both give 4711, while "4711x" gives 0. The range check matters because
    // the result goes to kill, where zero and negative ids address process groups instead of one
    // process.
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    long pid = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, pid);
    if (ec != std::errc() || ptr == begin || pid <= 0 || pid > INT32_MAX || (ptr != end && *ptr != '-'))
        return 0;
    return static_cast<pid_t>(pid);
}

bool Alive(pid_t pid) {
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
    // exists but belongs to another user, so it counts as alive.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes a staging folder of a dead writer: only the tool's own file names inside it, then the
// folder if that left it empty. `locked` asks for the writer's lock to be free as well (a live
// writer in another process namespace holds it). False when the folder stays.
bool RemoveStaging(const fs::path& folder, const std::vector<std::string>& names, bool locked) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // The unlinks below go through this descriptor, so they stay in the folder opened here even if
    // its path is renamed meanwhile. O_NOFOLLOW refuses a link put there after the lstat.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (locked && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    for (const std::string& name : names) {
        struct stat file {};
        if (::fstatat(fd, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode))
            ::unlinkat(fd, name.c_str(), 0);
    }
    ::close(fd);
    // rmdir refuses a folder that still has entries, so a file with an unexpected name keeps the
    // folder in place and makes the result false.
    return ::rmdir(folder.c_str()) == 0;
}

}  // namespace

OutputFolder::OutputFolder(fs::path target, std::vector<std::string> names, std::vector<fs::path> inputs)
    : target_(std::move(target)), names_(std::move(names)), inputs_(std::move(inputs)) {}

OutputFolder::~OutputFolder() {
    Abandon();
}

bool OutputFolder::Open(std::string& error) {
    // "out/" and "out" are one folder; its name is the last component.
    target_ = fs::absolute(target_).lexically_normal();
    // Normalising "out/" leaves a trailing separator and so an empty filename. Without this step
    // CleanDeadStaging would build its sibling prefix from an empty name.
    if (target_.filename().empty())
        target_ = target_.parent_path();
    if (!CheckTarget(error) || !CreateTarget(error))
        return false;
    // The target has to exist by now because its entries are listed, and this run's own staging
    // folder is not there yet.
    CleanDeadStaging();

    std::random_device random;
    // A name that is already taken gets another random suffix, up to eight tries. Any other mkdir
    // error ends the loop at once, so errno still holds the reason for the message below.
    for (int attempt = 0; attempt < 8 && staging_.empty(); ++attempt) {
        const fs::path candidate = target_ / (kStagingPrefix + std::to_string(::getpid()) + "-" +
                                              std::to_string(random() % 1000000));
        if (::mkdir(candidate.c_str(), 0700) == 0)
            staging_ = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (staging_.empty()) {
        error = "cannot write in " + Quoted(target_) + ": " + std::strerror(errno);
        Abandon();
        return false;
    }
    // Held until the process ends, so no other run takes this staging for a dead writer's.
    stagingLock_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (stagingLock_ < 0 || ::flock(stagingLock_, LOCK_EX | LOCK_NB) != 0) {
        error = "cannot lock " + Quoted(staging_) + ": " + std::strerror(errno);
        Abandon();
        return false;
    }
    return true;
}

bool OutputFolder::CheckTarget(std::string& error) const {
    std::error_code ec;
    auto isInput = [&](const fs::path& path) {
        return std::any_of(inputs_.begin(), inputs_.end(), [&](const fs::path& input) {
            std::error_code ignored;
            return fs::equivalent(path, input, ignored);
        });
    };
    // symlink_status looks at the link itself, so a dangling link counts as existing and is
    // refused further down, while a target that is really absent passes and is left to
    // CreateTarget.
    const fs::file_status status = fs::symlink_status(target_, ec);
    if (!fs::exists(status))
        return true;
    if (isInput(target_)) {
        error = Quoted(target_) + " is one of the inputs; --out names the folder the outputs go into";
        return false;
    }
    if (fs::is_symlink(status)) {
        error = "output folder " + Quoted(target_) + " is a link; give the folder itself";
        return false;
    }
    if (!fs::is_directory(status)) {
        error = "output " + Quoted(target_) + " exists and is not a folder";
        return false;
    }
    for (const std::string& name : names_) {
        const fs::path path = target_ / name;
        const fs::file_status file = fs::symlink_status(path, ec);
        if (!fs::exists(file))
            continue;
        // The order of the tests matters: links and folders are ruled out first, so isInput is
        // asked only about regular files. It compares file identity, not spelling, so another path
        // or a hard link to an input is caught as well.
        const char* what = fs::is_symlink(file)         ? "is a link"
                           : fs::is_directory(file)     ? "is a folder"
                           : !fs::is_regular_file(file) ? "is not a regular file"
                           : isInput(path)              ? "is one of the inputs"
                                                        : nullptr;
        if (what) {
            error = Quoted(path) + " " + what + "; river-builder replaces only the regular files it wrote";
            return false;
        }
    }
    return true;
}

bool OutputFolder::CreateTarget(std::string& error) {
    std::vector<fs::path> missing;
    std::error_code ec;
    // Climbs from the target to the nearest existing ancestor. For /a/b/c with only /a present,
    // missing becomes {/a/b/c, /a/b}, and the reverse loop then creates /a/b before /a/b/c.
    for (fs::path at = target_; !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0) {
            error = "cannot create the folder " + Quoted(*it) + ": " + std::strerror(errno);
            Abandon();
            return false;
        }
        // Recorded only after mkdir succeeded, so Abandon removes folders this run made and not
        // ones that were there before.
        created_.push_back(*it);
    }
    return true;
}

void OutputFolder::CleanDeadStaging() const {
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target_, ec)) {
        const pid_t writer = StagingWriter(entry.path().filename().string(), kStagingPrefix);
        if (writer != 0 && !Alive(writer) && !RemoveStaging(entry.path(), names_, true))
            leftovers.push_back(entry.path());
    }
    // Earlier versions staged the whole folder beside it, as ".NAME.staging-PID".
    const std::string old = "." + target_.filename().string() + ".staging-";
    for (const auto& entry : fs::directory_iterator(target_.parent_path(), ec)) {
        const pid_t writer = StagingWriter(entry.path().filename().string(), old);
        if (writer != 0 && !Alive(writer) && !RemoveStaging(entry.path(), names_, false))
            leftovers.push_back(entry.path());
    }
    for (const fs::path& left : leftovers)
        std::cerr << "river-builder: " << Quoted(left)
                  << " was left by a run that ended early and holds files river-builder did not write; it is "
                     "left as it is\n";
}

bool OutputFolder::Write(const std::string& name, std::string_view bytes, std::string& error) {
    // Abandon and the cleaning of dead runs delete only files listed in names_, so a file staged
    // under another name would keep its staging folder from being removed.
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
        error = "'" + name + "' is not one of the outputs";
        return false;
    }
    if (!DurableFile::Write(staging_ / name, bytes, true, error))
        return false;
    // Added only once the file is complete, since Commit renames exactly these entries. Write each
    // name once: a second entry would have no staged file left to rename.
    written_.push_back(name);
    return true;
}

bool OutputFolder::Commit(std::string& error) {
    std::vector<std::string> placed;
    for (const std::string& name : written_) {
        // Staging lies inside the target, so this normally stays within one file system, where
        // rename swaps a file in as a single step. The set as a whole is not atomic: after a
        // failure the files already renamed stay, and the error lists them.
        if (::rename((staging_ / name).c_str(), (target_ / name).c_str()) != 0) {
            error = "cannot put " + Quoted(target_ / name) + " in place: " + std::strerror(errno);
            if (!placed.empty()) {
                error += " (already replaced:";
                for (const std::string& p : placed)
                    error += " " + p;
                error += ")";
            }
            Abandon();
            return false;
        }
        placed.push_back(name);
    }
    // From here on the target is meant to stay. Clearing the list keeps the Abandon below from
    // removing a newly created folder, which would be empty if nothing had been written.
    created_.clear();
    // An output this run did not write would belong to an earlier one.
    for (const std::string& name : names_) {
        struct stat info {};
        const fs::path path = target_ / name;
        if (std::find(written_.begin(), written_.end(), name) == written_.end() &&
            ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.c_str());
    }
    Abandon();
    return DurableFile::SyncFolder(target_, error);
}

// May be called repeatedly, because each part resets its own state. The staging folder is removed
// while the lock is still held, so another run cannot lock it half-emptied. Created folders go
// deepest first, and rmdir leaves those that have gained other content.
void OutputFolder::Abandon() {
    if (!staging_.empty()) {
        for (const std::string& name : names_)
            ::unlink((staging_ / name).c_str());
        ::rmdir(staging_.c_str());
        staging_.clear();
    }
    if (stagingLock_ >= 0) {
        ::close(stagingLock_);
        stagingLock_ = -1;
    }
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        ::rmdir(it->c_str());
    created_.clear();
}
