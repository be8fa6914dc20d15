#pragma once

#include "engine/scene/component.hpp"

namespace velmora {

// Keeps a walking character's depth at that of its feet, so that it passes in front of what
// stands behind it and behind what stands in front (the clerk walking round stations low on the
// floor), as standing pictures are sorted: the lower on screen, the nearer (a lower z).
class DepthByFeet : public engine::Component {
public:
    float farZ = 1;          // depth of feet at the top of the view
    float nearZ = 0;         // depth of feet at its bottom
    float viewHeight = 720;  // world units of the view's height

    // The depth of feet standing at world y.
    float DepthAt(float y) const { return farZ - (farZ - nearZ) * (y / viewHeight); }

protected:
    void LateUpdate() override;
};

}  // namespace velmora
