#pragma once

#include "engine/scene/component.hpp"

namespace velmora {

// Adapts a canvas to the screen's shape at start: the width/height match goes from 0 on 4:3
// screens to 1 on 19.5:9 and wider ones.
class CanvasDynamicAdjust : public engine::Component {
public:
    // clamp((aspect − 4/3) / 0.7777778, 0, 1)
    static float MatchFor(float width, float height);

protected:
    void Start() override;
};

}  // namespace velmora
