#pragma once

#include "engine/scene/component.hpp"

namespace velmora {

enum class MovementType {
    Spin = 0,  // turns about the view axis
};

// A decorative mover. Spin turns the object by `speed` degrees per second of game time, the other
// way round when the object starts turned by 180°.
class MoveObject : public engine::Component {
public:
    MovementType movementType = MovementType::Spin;
    float speed = 90;  // degrees per second
    bool isFlip = false;

protected:
    void Start() override;
    void Update() override;

private:
    float direction_ = 1;
};

}  // namespace velmora
