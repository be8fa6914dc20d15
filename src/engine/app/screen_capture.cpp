/*
 * Passes the path to the installed capturer_ and returns its result, or warns and returns false
 * without one.
 */
#include "engine/app/screen_capture.hpp"

#include "engine/log/log.hpp"

namespace engine {

bool ScreenCapture::CaptureToPng(const std::filesystem::path& path) {
    if (!capturer_) {
        Log::Warn("cannot capture the screen to ", path.string(), ": nothing is rendering");
        return false;
    }
    return capturer_(path);
}

}  // namespace engine
