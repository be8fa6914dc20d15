#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads a whole file; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes `bytes` to `path` atomically: a temporary file beside it, flushed to disk, then renamed
// over the target. A crash or a full disk leaves either the old file or the new one, never a mix.
// Returns false (and logs) on failure; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
