#pragma once

#include "engine/engine.hpp"
#include "engine/ui/pointer_event.hpp"

namespace velmora {

// Destroys its object on a tap more than 0.5 s of real time after it started (UI element or world
// object with a TapTarget).
class TapToDestroy : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr double kGuardSeconds = 0.5;

    void OnPointerClick(const engine::PointerEvent& event) override;
    void Tapped();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    double startedAt_ = 0;
    bool started_ = false;
    int listener_ = 0;
};

}  // namespace velmora
