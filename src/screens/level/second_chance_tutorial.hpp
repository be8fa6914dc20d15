#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class RectTransform;
}

namespace velmora {

class SecondChanceState;

// The pop-up over the player's very first second chance: a bubble saying that this one is free
// over the offer's pictures, and a Continue button of its own laid over the offer's buy button. Its
// button runs the offer's gem purchase, which costs nothing on that showing. It takes no other
// tap, so the player may still refuse the offer; it goes when the offer closes.
//
// Layout under its object (which fills the offer's screen): Bubble/Text, ContinueButton (children
// Label and Free).
class SecondChanceTutorial : public engine::Component {
public:
    static constexpr const char* kObjectName = "SecondChanceTutorial";

    // Builds the pop-up over `offer` (the last child of its object, so drawn on top).
    static SecondChanceTutorial& Open(SecondChanceState& offer);

    // The pop-up's button: the free purchase; a second press does nothing.
    void OnClickSecondChance();
    bool used() const { return used_; }

protected:
    void LateUpdate() override;

private:
    void Build();
    // Keeps the button on the offer's buy button and the bubble on its description as the panel
    // moves (it grows in with its opening animation).
    void Follow();

    engine::Ref<SecondChanceState> offer_;
    engine::Ref<engine::RectTransform> target_;  // the offer's buy button
    engine::Ref<engine::RectTransform> button_;
    engine::Ref<engine::RectTransform> description_;  // the offer's description
    engine::Ref<engine::RectTransform> bubble_;
    bool used_ = false;
};

}  // namespace velmora
