#pragma once

#include <memory>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/async_operation.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

class LoadSceneController;

// Performs every scene change: the "Loading" scene goes on top, the old scene is unloaded and the
// new one loaded behind a two-phase progress bar, then the loading screen fades away. All waits are
// in real time, so a change also completes while play is frozen; a freeze held by a screen of the
// old scene ends with that screen. One change runs at a time; a request made meanwhile is refused
// with a logged reason.
class SceneController : public engine::Singleton<SceneController> {
public:
    static constexpr const char* kLoadingScene = "Loading";

    SceneController() { persistent_ = true; }

    // Saves first when `saveData` (through DataController), then changes to `sceneName`. The two
    // addressable flags are accepted for callers' sake and change nothing. Returns false when the
    // change is refused (one is running, or no scene of that name exists).
    bool LoadScene(const std::string& sceneName, bool saveData = false,
                   bool isCurrentAddressable = false, bool isNextAddressable = false);

    bool isChanging() const { return changing_; }
    // The progress last shown on the bar (0..1) during a change.
    float shownProgress() const { return shown_; }
    // How many changes have completed.
    int completedChanges() const { return completed_; }

private:
    engine::Routine ChangeScene(std::string sceneName);
    void Show(LoadSceneController* loading, float progress);

    bool changing_ = false;
    float shown_ = 0;
    int completed_ = 0;
};

}  // namespace velmora
