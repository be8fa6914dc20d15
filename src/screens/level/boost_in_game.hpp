#pragma once

#include <string>

#include "core/i_message_handle.hpp"
#include "data/boost_type.hpp"
#include "engine/event/connection.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace velmora {

// One in-level boost button (candy or magic hat) with its stock counter. One handler does the
// whole press: with stock it applies the boost's effect, then spends one (the first use of a kind
// is free) and saves; with none it opens the boost shop panel, which freezes play until it closes.
// Shown only once the kind is unlocked; the counter follows every data change.
class BoostInGameScript : public engine::Component, public IMessageHandle {
public:
    BoostType type = BoostType::Candy;
    std::string audioClip = "button_click";  // a clip of content/Audio/clips.json
    float size = 30;                         // the counter's font size, canvas units
    engine::Ref<engine::Text> count;

    void OnClick();
    void ShowBoostQuantity();
    void Handle(const Message& message) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection subscription_;
};

// The counter's text for a stock: "+" for none, "99+" above 100, else the number.
std::string BoostCountText(int stock);

// Builds the candy and magic-hat buttons ("BoostCandyButton", "BoostMagicButton") at the
// bottom-right of the play screen's object (a stretched element of the level canvas).
void BuildBoostButtons(engine::GameObject& playState);

}  // namespace velmora
