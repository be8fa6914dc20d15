#pragma once

#include <string>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

// A short message that shows itself and goes: it plays "Appear", destroys itself after 1.25 s of
// real time, or earlier on a tap more than 0.4 s after it appeared.
class MessagePopup : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr double kLifeSeconds = 1.25;
    static constexpr double kTapGuardSeconds = 0.4;

    engine::Ref<engine::Text> text;

    // Builds a pop-up from the template "Templates/MessagePopup" under `parent` (a canvas object),
    // at `position` (canvas units from the parent's centre), showing `message`.
    static MessagePopup& Spawn(engine::GameObject& parent, engine::Vec2 position,
                               const std::string& message);

    void OnPointerClick(const engine::PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    engine::Routine Expire();
    double shownAt_ = 0;  // real seconds
};

}  // namespace velmora
