#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Whole small files read and written without surprises: reads take regular files only, never
// follow a link and stop at a size cap; writes check every step, and Replace swaps the new
// contents in atomically and durably (a power cut keeps the old file or the new one).
struct DurableFile {
    enum class Status { Ok, Missing, NotRegular, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        std::string text;
        // Why it could not be read, for the log.
        std::string error;
        // The file was longer than the cap; `text` holds its first `cap` bytes.
        bool truncated = false;
    };

    static ReadResult Read(const std::filesystem::path& path, std::size_t cap);

    // Writes `bytes` to `path`, checking the open, every write, the sync and the close.
    // `exclusive` refuses an existing file or link at `path`.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, bool exclusive,
                      std::string& error);

    // Writes a uniquely named temporary file beside `path` (exclusive creation, no links
    // followed), syncs it, renames it over `path` and syncs the folder. `beforeRename` runs
    // between the sync and the rename (tests crash there). The old file stays on failure.
    static bool Replace(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                        const std::function<void(const std::filesystem::path&)>& beforeRename = {});

    // Makes a rename inside `folder` survive a power cut.
    static bool SyncFolder(const std::filesystem::path& folder, std::string& error);
};
