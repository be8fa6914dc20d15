/*
 * Reads regular files up to a size limit, and replaces files so that a reader finds either the old
 * contents or the new, not a mixture. A write resolves a link, fills and flushes a temporary
 * beside the target, keeps a backup if asked, renames the temporary over the target and then syncs
 * the folder. A failure before that rename leaves the target as it was. Temporaries share one
 * naming scheme, which the cleanup at the end uses to recognise those left behind by an
 * interrupted write.
 */
#include "engine/storage/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// Used both to build names and to recognise them, so a change affects which leftovers the cleanup
// finds.
constexpr const char* kTempMarker = ".tmp-";
constexpr int kTempNameAttempts = 64;

// Serial shared by every writer of the process, so that two threads writing beside the same file
// never pick the same temporary name.
std::atomic<unsigned long> tempSerial{0};

// The process id keeps processes apart and the serial keeps threads apart: target a.json, process
// 412 and serial 7 give a.json.tmp-412-7. The name stays in the target's folder because rename
// cannot move a file across filesystems.
std::filesystem::path TempName(const std::filesystem::path& target, unsigned long serial) {
    std::filesystem::path temp = target;
    temp += kTempMarker + std::to_string(::getpid()) + "-" + std::to_string(serial);
    return temp;
}

std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    return TempName(target, ++tempSerial);
}

// Creates a fresh temporary beside `target`: O_EXCL|O_NOFOLLOW so that nothing planted under the
// name (a file, a link to somewhere else) is opened or followed; a taken name is skipped.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temp,
                    std::string& error) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        temp = TempNameFor(target);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            return fd;
        }
        // Only a taken name is worth another attempt; a missing folder or a full disk would fail
        // the same way under the next name.
        if (errno != EEXIST) {
            error = "cannot create " + temp.string() + ": " + std::strerror(errno);
            return -1;
        }
    }
    error = "cannot create a temporary beside " + target.string() + ": every name is taken";
    return -1;
}

// write may accept fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on at offset
// 4096 with 5904 left. On false, errno still holds the cause for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Compares path text only, so both arguments must already be canonical. Against /d, the path
// /d/a/x gives a/x and is inside; /e/x gives ../e/x and is not; /d itself gives "." and is not.
bool IsInside(const std::filesystem::path& candidate, const std::filesystem::path& folder) {
    const std::filesystem::path rel = candidate.lexically_relative(folder);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

// The file a write to `path` must replace: `path` itself, or for a symlink the file it leads to,
// provided that lies inside the confining folder. Empty (with `error` set) when refused.
std::filesystem::path ResolveTarget(const std::filesystem::path& path,
                                    const AtomicWriteOptions& options, std::string& error) {
    // lstat looks at the link itself. A plain or not yet existing file is returned unchanged, and
    // other problems with the path surface when the temporary is created.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    std::error_code ec;
    // Without a confining folder, a link may lead only to somewhere inside its own folder.
    std::filesystem::path folder =
        options.confineTo.empty() ? path.parent_path() : options.confineTo;
    if (folder.empty()) {
        folder = ".";
    }
    // Both sides are made canonical; otherwise a link higher up in the folder's own path would
    // make an inside file look outside.
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    // Skipped when the first call failed, since a second call would overwrite its error in ec.
    const std::filesystem::path resolved =
        ec ? std::filesystem::path() : std::filesystem::weakly_canonical(path, ec);
    if (ec || resolved.empty() || !IsInside(resolved, root)) {
        error = "refusing to write " + path.string() + ": it is a link to " +
                (resolved.empty() ? std::string("an unresolvable place") : resolved.string()) +
                ", outside " + (root.empty() ? folder.string() : root.string());
        return {};
    }
    return resolved;
}

// Keeps the file about to be replaced as "<target>.bak". A hard link renamed into place: the old
// ".bak" is replaced atomically and the target itself never goes missing.
void KeepBackup(const std::filesystem::path& target) {
    // Failures here are logged and not returned, so a missing backup does not stop the write.
    std::filesystem::path backup = target;
    backup += ".bak";
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const std::filesystem::path temp = TempNameFor(backup);
        // link refuses a name that exists, so it cannot replace an old ".bak" directly; hence the
        // temporary name and the rename. Once the target is replaced, the old contents live on
        // under the backup name.
        if (::link(target.c_str(), temp.c_str()) == 0) {
            if (::rename(temp.c_str(), backup.c_str()) != 0) {
                Log::Warn("cannot keep ", backup.string(), ": ", std::strerror(errno));
                ::unlink(temp.c_str());
            }
            return;
        }
        if (errno == ENOENT) {
            return;  // nothing to keep yet
        }
        if (errno != EEXIST) {
            Log::Warn("cannot keep ", backup.string(), ": ", std::strerror(errno));
            return;
        }
    }
}

// The rename is a change to the folder, so the folder needs its own fsync to get the new entry to
// disk. Best effort: the new file is already in place, and errors are ignored. An empty path, from
// a bare file name, means the current folder.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

ReadResult ReadFileChecked(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO with no writer (or a device) must not hang; the type is checked
    // on the open descriptor, so nothing can be swapped in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once because later calls may change errno.
        const int err = errno;
        result.status = (err == ENOENT) ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.error = std::strerror(err);
        return result;
    }
    // Assumed until the whole file has been read, so the failing branches below need to set only
    // the error text.
    result.status = ReadStatus::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        result.error = "too big (" + std::to_string(st.st_size) + " bytes, the limit is " +
                       std::to_string(maxBytes) + ")";
    } else {
        std::string bytes;
        // Sized from fstat to read the usual file without regrowing; the size limit was checked
        // before this memory is taken.
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        bool failed = false;
        for (;;) {
            if (got == bytes.size()) {
                // The buffer may grow to one byte past the limit, and filling that byte proves the
                // file too big. With a limit of 100 and a file of 40 bytes, the full buffer grows
                // to 101, the next read returns 0 and the result is cut back to 40.
                if (bytes.size() > maxBytes) {
                    break;
                }
                // The file may have grown since fstat: read on in small steps up to the limit.
                bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
                if (got == bytes.size()) {
                    break;
                }
            }
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                result.error = std::strerror(errno);
                failed = true;
                break;
            }
            // End of file. A file that shrank after fstat also ends here, with fewer bytes than
            // the buffer holds.
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got > maxBytes) {
            result.error = "too big (over " + std::to_string(maxBytes) + " bytes)";
        } else if (!failed) {
            bytes.resize(got);
            result.bytes = std::move(bytes);
            result.status = ReadStatus::Ok;
        }
    }
    ::close(fd);
    return result;
}

// Drops the reason for a failure: a missing file and an unreadable one look the same to the
// caller, who can use ReadFileChecked to tell them apart.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    ReadResult result = ReadFileChecked(path);
    if (!result.ok()) {
        return std::nullopt;
    }
    // The explicit move avoids a copy, as a member of a local variable is not moved automatically
    // on return.
    return std::move(result.bytes);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     const AtomicWriteOptions& options, std::string* errorOut) {
    std::string error;
    // Shared exit for failures: logs the message, removes the temporary if one is named and
    // returns false. `error` must be filled in before the call; an empty path means no temporary
    // was created.
    auto fail = [&](const std::filesystem::path& temp) {
        Log::Error(error);
        if (!temp.empty()) {
            ::unlink(temp.c_str());
        }
        if (errorOut) {
            *errorOut = error;
        }
        return false;
    };
    const std::filesystem::path target = ResolveTarget(path, options, error);
    if (target.empty()) {
        return fail({});
    }
    std::error_code ec;
    if (target.has_parent_path()) {
        // The result is not tested here, because a folder that could not be made shows up as a
        // failure to create the temporary.
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    std::filesystem::path temp;
    int fd = CreateTemporary(target, temp, error);
    if (fd < 0) {
        return fail({});
    }
    if (!WriteAll(fd, bytes)) {
        // The message is built before close, which could change errno.
        error = "cannot write " + temp.string() + ": " + std::strerror(errno);
        ::close(fd);
        return fail(temp);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        error = "cannot flush " + temp.string() + ": " + std::strerror(errno);
        ::close(fd);
        return fail(temp);
    }
    // close can report a delayed write error, so its result counts as part of the write.
    if (::close(fd) != 0) {
        error = "cannot flush " + temp.string() + ": " + std::strerror(errno);
        return fail(temp);
    }
    // Done once the temporary is complete, so a failed write leaves the old backup alone, and
    // before the rename, after which the target holds the new bytes.
    if (options.keepBackup) {
        KeepBackup(target);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target.string() + ": " + std::strerror(errno);
        return fail(temp);
    }
    SyncFolder(target.parent_path());
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    return WriteFileAtomic(path, bytes, AtomicWriteOptions{});
}

// Tells the name the next temporary would get without using up its serial: after serial 7 it
// returns the name with 8. It holds only while no other write takes a serial in between.
std::filesystem::path PeekTemporaryName(const std::filesystem::path& target) {
    return TempName(target, tempSerial.load() + 1);
}

// Needs a name before the marker and only digits or dashes after it: a.json.tmp-412-7 matches,
// while .tmp-412-7 and a.tmp-old do not.
bool IsAtomicWriteTemporary(const std::string& fileName) {
    const auto at = fileName.rfind(kTempMarker);
    if (at == std::string::npos || at == 0) {
        return false;
    }
    const std::string_view rest = std::string_view(fileName).substr(at + std::strlen(kTempMarker));
    if (rest.empty()) {
        return false;
    }
    for (char c : rest) {
        if ((c < '0' || c > '9') && c != '-') {
            return false;
        }
    }
    return true;
}

// Goes by name and type alone and cannot tell a leftover from the temporary of a write in
// progress, so run it while nothing is writing into the folder. Subfolders are not entered, and a
// folder that cannot be opened gives 0.
int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsAtomicWriteTemporary(name)) {
            continue;
        }
        // A planted link is removed itself, never what it points at.
        const auto type = it->symlink_status(ec).type();
        if (ec || (type != std::filesystem::file_type::regular &&
                   type != std::filesystem::file_type::symlink)) {
            // Cleared because the loop stops on an error, and one entry that cannot be examined
            // must not end the sweep.
            ec.clear();
            continue;
        }
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    if (removed > 0) {
        Log::Info("removed ", removed, " unfinished temporary file", removed == 1 ? "" : "s",
                  " from ", folder.string());
    }
    return removed;
}

}  // namespace engine
