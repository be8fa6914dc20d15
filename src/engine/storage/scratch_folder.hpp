#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the object goes: a replay's or a bot's player files, a benchmark's content. Its name is
// `prefix` and sixteen random hex digits (from the system's secure source, so that another user
// of the machine cannot guess it and plant a file there first).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "velmora-");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
