#pragma once

#include <string>

#include "engine/event/connection.hpp"
#include "engine/scene/component.hpp"

namespace velmora {

// Gives the button on its object a click sound, played through AudioController::PlaySfx.
class ButtonClickAudio : public engine::Component {
public:
    std::string btnClickAudio = "button_click";

protected:
    void Start() override;

private:
    engine::Connection clicked_;
};

}  // namespace velmora
