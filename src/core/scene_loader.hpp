#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/ui/button.hpp"

namespace velmora {

// Starts scene changes from a button, including the splash play button that sends a new player
// straight into the first level.
class SceneLoader : public engine::Component {
public:
    static constexpr const char* kFirstLevelScene = "Hotel_1_1";
    static constexpr const char* kLobbyScene = "Menu";

    bool saveData = false;  // save before changing scene
    bool isCurrentAddressable = true;
    bool isNextAddressable = true;
    // Keeps the button non-interactive until the save has loaded: before that a returning player
    // cannot be told from a new one.
    bool waitForSave = false;

    void OnClickLoadScene(const std::string& sceneName);
    // Returning players (level 1 of hotel 1 completed) go to the lobby, new players into the first
    // level. The button then stays non-interactive: a second tap does nothing. A tap while the
    // change that brought the splash is still running is honoured when that change ends.
    void OnClickSplashPlayBtn();

protected:
    void Start() override;
    void Update() override;

private:
    // The play button's change: to the lobby or the first level.
    void StartPlay();

    bool waiting_ = false;
    bool used_ = false;
    bool tapPending_ = false;
};

}  // namespace velmora
