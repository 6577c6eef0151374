/*
 * Reads and writes whole files through POSIX descriptors, reporting failures as a status or an
 * error text instead of throwing them. Replace builds on Write and SyncFolder: the bytes go to a
 * temporary file and are synced before the rename makes them visible, and the folder is synced
 * last. Fd closes the descriptor on every early return.
 */
#include "platform/core/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace {

// Reads errno, so call it straight after the failing call, before anything else can change it.
std::string Reason(const std::filesystem::path& path, const char* what) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
}

// A name no other process or thread picks: pid, a counter and a random part.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    std::filesystem::path tmp = path;
    // Appends to the file name itself, so the temporary stays in the same folder. A rename is
    // atomic only within one file system.
    tmp +=
        ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(salt);
    return tmp;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own failure (a full disk can show only there).
    bool Close() {
        const int fd = fd_;
        // Forget the descriptor before closing it, or the destructor would close the number again,
        // perhaps after another thread was given it.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

DurableFile::ReadResult DurableFile::Read(const std::filesystem::path& path, std::size_t cap) {
    ReadResult result;
    // Non-blocking, so a FIFO planted at the path cannot hold the open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link.
        result.status = errno == ENOENT  ? Status::Missing
                        : errno == ELOOP ? Status::NotRegular
                                         : Status::Unreadable;
        result.error = errno == ELOOP ? "'" + path.string() + "' is a link" : Reason(path, "cannot open");
        return result;
    }
    struct stat info {};
    // Checked on the open descriptor rather than the path, so the file examined is the one read.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = Status::NotRegular;
        result.error = "'" + path.string() + "' is not a regular file";
        return result;
    }
    // The one extra byte tells a full file from a longer one. With a cap of 4, a 4-byte file gives
    // got = 4 and is whole; a 10-byte file gives got = 5 and is cut to 4 and marked truncated.
    result.text.resize(cap + 1);
    std::size_t got = 0;
    while (got < result.text.size()) {
        const ssize_t n = ::read(fd.get(), result.text.data() + got, result.text.size() - got);
        // A signal interrupted the call before it moved any bytes, so try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = Status::Unreadable;
            result.error = Reason(path, "cannot read");
            result.text.clear();
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    result.truncated = got > cap;
    result.text.resize(std::min(got, cap));
    result.status = Status::Ok;
    return result;
}

bool DurableFile::Write(const std::filesystem::path& path, std::string_view bytes, bool exclusive,
                        std::string& error) {
    // Exclusive creation fails if anything has the name already; otherwise an existing file is
    // emptied on opening.
    const int mode = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (exclusive ? O_EXCL | O_NOFOLLOW : O_TRUNC);
    Fd fd(::open(path.c_str(), mode, 0644));
    if (fd.get() < 0) {
        error = Reason(path, "cannot create");
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure too, as retrying it could loop forever.
        if (n <= 0) {
            error = Reason(path, "cannot write");
            return false;
        }
        // One write may take only part of the bytes; the next continues from here.
        done += static_cast<std::size_t>(n);
    }
    // Devices and pipes cannot be synced; what they accepted is all there is to check.
    struct stat info {};
    const bool regular = ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
    if (regular && ::fsync(fd.get()) != 0) {
        error = Reason(path, "cannot sync");
        return false;
    }
    if (!fd.Close()) {
        error = Reason(path, "cannot close");
        return false;
    }
    return true;
}

bool DurableFile::Replace(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                          const std::function<void(const std::filesystem::path&)>& beforeRename) {
    const std::filesystem::path tmp = TemporaryBeside(path);
    // Write can fail after creating the file, so the partial temporary is removed.
    if (!Write(tmp, bytes, true, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (beforeRename)
        beforeRename(tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Reason(path, "cannot replace");
        ::unlink(tmp.c_str());
        return false;
    }
    // A bare name such as "store.txt" has no parent path, and its folder is the current one.
    return SyncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path(), error);
}

bool DurableFile::SyncFolder(const std::filesystem::path& folder, std::string& error) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Syncing the folder stores the directory entry that the rename changed; syncing the file
    // covers only its contents.
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        error = Reason(folder, "cannot sync the folder");
        return false;
    }
    return true;
}
