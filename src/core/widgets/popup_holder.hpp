#pragma once

#include <functional>

#include "engine/scene/component.hpp"

namespace velmora {

// Runs `onStart` when it starts (a pop-up's set-up step given by whoever spawns it).
class PopupHolder : public engine::Component {
public:
    std::function<void()> onStart;

protected:
    void Start() override {
        if (onStart) {
            onStart();
        }
    }
};

}  // namespace velmora
