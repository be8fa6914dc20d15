#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Files larger than this are refused unread: no document or save of ours comes near it, and
// reading a huge file whole would cost that much memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

enum class ReadStatus {
    Ok,
    Missing,     // nothing at that path (or a link to nothing)
    Unreadable,  // there is something, but it cannot be read: permission, I/O error, not a
                 // regular file, too big
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  // the content when status is Ok
    std::string error;  // why, when it is not
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads a whole regular file (a link is followed). Never blocks on a FIFO or a device, and refuses
// files over `maxBytes` without reading them.
ReadResult ReadFileChecked(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);

// Reads a whole file; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

struct AtomicWriteOptions {
    // The folder a symlinked target may lead into; empty: the folder the path names. A link that
    // leads outside it is refused rather than followed or replaced.
    std::filesystem::path confineTo;
    // Keep the file being replaced as "<name>.bak" (a hard link made before the new file is
    // renamed in, so a good copy exists at every moment).
    bool keepBackup = false;
};

// Writes `bytes` to `path` atomically: a temporary file beside it (created exclusively under a
// unique name, never through a link), flushed to disk, then renamed over the target. A crash or a
// full disk leaves either the old file or the new one, never a mix. A target that is a symlink is
// written through (the link stays) when it leads inside the confining folder. Returns false (and
// logs, and says why in `error` when given) on failure; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     const AtomicWriteOptions& options, std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The name the next atomic write beside `target` will try first (a name already taken is skipped,
// never opened). Lets tests plant something in the way.
std::filesystem::path PeekTemporaryName(const std::filesystem::path& target);

// Whether a file name is one of WriteFileAtomic's temporaries.
bool IsAtomicWriteTemporary(const std::string& fileName);

// Removes the temporaries a killed process left in `folder` (not in its sub-folders). Only safe
// while no other writer uses the folder (the data-folder lock guarantees it). Returns how many
// were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace engine
