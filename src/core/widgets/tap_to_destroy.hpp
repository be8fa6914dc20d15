#pragma once

#include "engine/event/connection.hpp"
#include "engine/scene/component.hpp"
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

private:
    double startedAt_ = 0;
    bool started_ = false;
    engine::Connection tapped_;
};

}  // namespace velmora
