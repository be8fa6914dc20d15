/*
 * Works out where the program keeps its data, cache and content, and makes the first two on disk.
 * Resolve creates nothing: it picks each path from an argument, then an environment variable, then
 * a default. CreateFolders is a separate step on the resolved result.
 */
#include "engine/storage/paths.hpp"

#include <cstdlib>

#include "engine/log/log.hpp"

#ifndef VELMORA_DEFAULT_CONTENT_DIR
#define VELMORA_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

// An unset variable and one set to an empty string both give an empty path, which the callers read
// as "not given".
std::filesystem::path Env(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path Home() {
    auto home = Env("HOME");
    return home.empty() ? std::filesystem::temp_directory_path() : home;
}

}  // namespace

Paths Paths::Resolve(const std::string& appName, const std::filesystem::path& dataDirOverride,
                     const std::filesystem::path& contentOverride) {
    Paths p;
    std::filesystem::path data =
        dataDirOverride.empty() ? Env("VELMORA_DATA_DIR") : dataDirOverride;
    if (!data.empty()) {
        p.persistentDataPath = data;
        p.temporaryCachePath = data / "cache";
    } else {
        auto xdgData = Env("XDG_DATA_HOME");
        p.persistentDataPath = (xdgData.empty() ? Home() / ".local" / "share" : xdgData) / appName;
        auto xdgCache = Env("XDG_CACHE_HOME");
        p.temporaryCachePath = (xdgCache.empty() ? Home() / ".cache" : xdgCache) / appName;
    }
    std::filesystem::path content =
        contentOverride.empty() ? Env("VELMORA_CONTENT_DIR") : contentOverride;
    p.contentPath = content.empty() ? std::filesystem::path(VELMORA_DEFAULT_CONTENT_DIR) : content;
    return p;
}

void Paths::CreateFolders() const {
    // With an error code the call does not throw: a failure is logged and the program goes on.
    std::error_code ec;
    std::filesystem::create_directories(persistentDataPath, ec);
    if (ec) {
        Log::Error("cannot create the data folder ", persistentDataPath.string(), ": ",
                   ec.message());
    }
    std::filesystem::create_directories(temporaryCachePath, ec);
}

}  // namespace engine
