#include "OutputFolder.h"

#include <unistd.h>

namespace fs = std::filesystem;

OutputFolder::OutputFolder(fs::path target) : target_(std::move(target)) {}

OutputFolder::~OutputFolder() {
    std::error_code ignored;
    if (!staging_.empty())
        fs::remove_all(staging_, ignored);
}

bool OutputFolder::Open(std::string& error) {
    const fs::path absolute = fs::absolute(target_);
    const fs::path name =
        absolute.filename().empty() ? absolute.parent_path().filename() : absolute.filename();
    const fs::path parent =
        absolute.filename().empty() ? absolute.parent_path().parent_path() : absolute.parent_path();
    std::error_code ec;
    if (fs::exists(absolute, ec) && !fs::is_directory(absolute, ec)) {
        error = "output '" + target_.string() + "' exists and is not a folder";
        return false;
    }
    std::string hidden = ".";
    hidden += name.string();
    hidden += ".staging-" + std::to_string(getpid());
    staging_ = parent / hidden;
    if (!fs::create_directories(staging_, ec) || ec) {
        error = "cannot create a folder beside '" + target_.string() + "': " + ec.message();
        staging_.clear();
        return false;
    }
    target_ = absolute;
    return true;
}

fs::path OutputFolder::Stage(const std::string& name) {
    names_.push_back(name);
    return staging_ / name;
}

bool OutputFolder::Commit(std::string& error) {
    std::error_code ec;
    if (!fs::exists(target_, ec)) {
        fs::rename(staging_, target_, ec);
        if (!ec) {
            staging_.clear();
            return true;
        }
    }
    fs::create_directories(target_, ec);
    for (const std::string& name : names_) {
        fs::rename(staging_ / name, target_ / name, ec);
        if (ec) {
            error = "cannot move '" + name + "' into '" + target_.string() + "': " + ec.message();
            return false;
        }
    }
    return true;
}
