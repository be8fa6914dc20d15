#pragma once

#include <string>

namespace engine {

// The progress of a scene load or unload spread over frames. Loads stop at 0.9 until
// allowSceneActivation is set; activation then completes them (progress 1, isDone).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // A load stays at 0.9 until this is set (it may be set at any time, also before 0.9).
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class AsyncSceneLoader;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace engine
