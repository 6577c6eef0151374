#include "platform/core/IntStore.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Log.h"

namespace {
constexpr const char* kFileName = "store.txt";
constexpr const char* kHeader = "tank-battle-store 1";

std::unique_ptr<IntStore>& defaultStore() {
    static std::unique_ptr<IntStore> store;
    return store;
}

std::filesystem::path& folderOverride() {
    static std::filesystem::path folder;
    return folder;
}

bool ValidKey(const std::string& key) {
    if (key.empty())
        return false;
    for (char c : key) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            return false;
    }
    return true;
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

IntStore::IntStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

std::filesystem::path IntStore::UserFolder() {
    if (!folderOverride().empty())
        return folderOverride();
    char* pref = SDL_GetPrefPath("TankBattle", "tank-battle");
    if (!pref)
        return std::filesystem::current_path();
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}

IntStore& IntStore::Default() {
    auto& store = defaultStore();
    if (!store)
        store = std::make_unique<IntStore>(UserFolder() / kFileName);
    return *store;
}

void IntStore::SetFolder(const std::filesystem::path& folder) {
    folderOverride() = folder;
    defaultStore().reset();
}

int IntStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool IntStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void IntStore::SetInt(const std::string& key, int value) {
    if (!ValidKey(key)) {
        Log::Write("IntStore: refused a key with spaces or no characters");
        return;
    }
    values_[key] = value;
    Save();
}

void IntStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0)
        Save();
}

void IntStore::Reload() {
    Load();
}

void IntStore::Load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return;
    std::ifstream in(file_);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader) {
        Log::Write("IntStore: " + file_.string() + " is unreadable or corrupted; starting empty");
        return;
    }
    std::map<std::string, int> read;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string key, number, extra;
        int value = 0;
        if (!(fields >> key >> number) || (fields >> extra) || !ParseInt(number, value)) {
            Log::Write("IntStore: " + file_.string() + " is corrupted; starting empty");
            return;
        }
        read[key] = value;
    }
    values_ = std::move(read);
}

void IntStore::Save() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_)
        text += key + " " + std::to_string(value) + "\n";

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Write("IntStore: cannot write " + tmp.string() + ": " + std::strerror(errno));
        return;
    }
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Log::Write("IntStore: writing " + tmp.string() + " failed; the stored values are unchanged");
        std::filesystem::remove(tmp, ec);
        return;
    }
    if (beforeRename)
        beforeRename(tmp);
    std::filesystem::rename(tmp, file_, ec);
    if (ec)
        Log::Write("IntStore: cannot replace " + file_.string() + ": " + ec.message());
}
