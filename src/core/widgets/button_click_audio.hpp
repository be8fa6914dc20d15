#pragma once

#include <string>

#include "engine/engine.hpp"

namespace velmora {

// Gives the button on its object a click sound, played through AudioController::PlaySfx.
class ButtonClickAudio : public engine::Component {
public:
    std::string btnClickAudio = "button_click";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace velmora
