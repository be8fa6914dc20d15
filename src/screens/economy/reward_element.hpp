#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace velmora {

// One kind of reward on the reward panel: its icon, its amount ("x25", "20m") and the plus sign
// drawn on its left, between it and the element before it in its row.
class RewardElement : public engine::Component {
public:
    static constexpr const char* kAmountChild = "Amount";
    static constexpr const char* kPlusChild = "PlusSign";

    // Shows the element with `amount` and its plus sign.
    void Init(const std::string& amount);
    // The first element of a row has nothing to add itself to.
    void HidePlusSign();

    const std::string& amount() const;
    bool plusSignShown() const;

protected:
    void Awake() override;

private:
    void Bind();
    bool bound_ = false;
    engine::Ref<engine::Text> amountText_;
    engine::Ref<engine::GameObject> plusSign_;
};

}  // namespace velmora
