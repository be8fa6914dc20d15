#pragma once

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

// A plain panel: appears with "Appear", empties the currency bar while open, ignores a close
// within 1 s of opening, and on close plays "Disappear", gives the currency bar back and destroys
// itself 250 ms later.
class SimplePanel : public engine::Component {
public:
    static constexpr double kTextDelaySeconds = 0.25;
    static constexpr double kCloseGuardSeconds = 1.0;
    static constexpr double kDestroyDelaySeconds = 0.25;

    engine::Ref<engine::Animator> animator;
    std::string description;
    engine::Ref<engine::Text> descriptionText;
    bool hasCustomTexts = false;

    void Close();
    bool isClosing() const { return closing_; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine ShowText();
    engine::Routine DestroyLater();

    double openedAt_ = 0;  // real seconds
    bool closing_ = false;
};

}  // namespace velmora
