#pragma once

#include <string>

namespace engine::sdl {

// Holds SDL, SDL_ttf and SDL_image open while alive. SDL itself is process-wide, so the libraries
// are counted: the first runtime opens them and the last one closes them, and two engines (or two
// tests) in one process share them safely. Video is opened only on request, because an offscreen
// software canvas needs no video driver at all.
class SdlRuntime {
public:
    explicit SdlRuntime(bool withVideo);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    bool ok() const { return ok_; }
    // One line saying what failed, when !ok().
    const std::string& error() const { return error_; }

private:
    bool ok_ = false;
    bool base_ = false;
    bool video_ = false;
    std::string error_;
};

}  // namespace engine::sdl
