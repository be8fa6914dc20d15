#include "engine/storage/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder,
                                              std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    // The lock file is never removed: removing it would let a second holder lock a new file of
    // the same name while the first still holds the old one.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) {
            *error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        }
        return std::nullopt;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (error) {
            *error =
                err == EWOULDBLOCK
                    ? "another copy of the game is already using the data folder " + folder.string()
                    : "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        return std::nullopt;
    }
    // The holder's process id, for whoever wonders which process holds the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return FolderLock(fd, file);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_), file_(std::move(other.file_)) {
    other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        file_ = std::move(other.file_);
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor releases the flock
        fd_ = -1;
    }
}

}  // namespace engine
