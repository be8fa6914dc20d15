/*
 * Shows one reward amount with a plus sign beside it. Init and HidePlusSign both go through Bind,
 * which looks up the children once, so they work before Awake has run; Init turns the plus sign
 * on, so HidePlusSign has to come after it.
 */
#include "screens/economy/reward_element.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

void RewardElement::Awake() {
    Bind();
}

// The element may be set up while its row is still hidden, before it ever woke.
void RewardElement::Bind() {
    if (bound_) {
        return;
    }
    // Set before the lookup, so an element with missing children logs its error once and is not
    // searched again on each call.
    bound_ = true;
    if (engine::GameObject* amount = gameObject().FindChild(kAmountChild)) {
        if (auto* text = amount->GetComponent<engine::Text>()) {
            amountText_ = *text;
        }
    }
    if (engine::GameObject* plus = gameObject().FindChild(kPlusChild)) {
        plusSign_ = *plus;
    }
    if (!amountText_ || !plusSign_) {
        engine::Log::Error("reward element '", gameObject().name(), "' lacks its ", kAmountChild,
                           " text or its ", kPlusChild);
    }
}

void RewardElement::Init(const std::string& amount) {
    Bind();
    if (engine::Text* text = amountText_.get()) {
        text->text = amount;
    }
    if (engine::GameObject* plus = plusSign_.get()) {
        plus->SetActive(true);
    }
    gameObject().SetActive(true);
}

void RewardElement::HidePlusSign() {
    Bind();
    if (engine::GameObject* plus = plusSign_.get()) {
        plus->SetActive(false);
    }
}

// Does not bind, so before Init or Awake it gives the empty string. The static gives that case
// something lasting to refer to.
const std::string& RewardElement::amount() const {
    static const std::string kNone;
    const engine::Text* text = amountText_.get();
    return text ? text->text : kNone;
}

bool RewardElement::plusSignShown() const {
    const engine::GameObject* plus = plusSign_.get();
    return plus && plus->activeSelf();
}

}  // namespace velmora
