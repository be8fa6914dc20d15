#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// An advisory lock on a folder (flock on a lock file inside it), held while the object lives. Two
// holders can never share a folder, not even two in one process: the game takes one on its data
// folder so that a second copy of it cannot overwrite the first one's progress.
class FolderLock {
public:
    static constexpr const char* kFileName = "velmora.lock";

    // Takes the lock, creating the folder and the lock file when needed. Nullopt when another
    // holder has it or the file cannot be opened; `error` then says which, in one line.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder,
                                             std::string* error = nullptr);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::filesystem::path& file() const { return file_; }

private:
    FolderLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    void Release();

    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace engine
