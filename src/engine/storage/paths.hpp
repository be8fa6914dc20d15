#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The application's folders: persistent data (player files and settings), temporary cache, and the
// shipped content.
struct Paths {
    std::filesystem::path persistentDataPath;
    std::filesystem::path temporaryCachePath;
    std::filesystem::path contentPath;

    // Data folder: `dataDirOverride`, else $VELMORA_DATA_DIR, else $XDG_DATA_HOME/<app>, else
    // ~/.local/share/<app>. The cache folder is "cache" inside an overridden data folder, else
    // $XDG_CACHE_HOME/<app> or ~/.cache/<app>. Content: `contentOverride`, else
    // $VELMORA_CONTENT_DIR, else the folder the build was configured with.
    static Paths Resolve(const std::string& appName, const std::filesystem::path& dataDirOverride,
                         const std::filesystem::path& contentOverride);
    void CreateFolders() const;
};

}  // namespace engine
