#pragma once

#include "engine/math/vec.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora {

// Shows a particle effect only while it lies strictly inside a scroll viewport (effects on list
// items must not draw outside the list). The viewport's corners are taken at start.
class ParticleDisableOutsideMask : public engine::Component {
public:
    engine::Ref<engine::RectTransform> viewPort;
    engine::Ref<engine::GameObject> particle;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec2 ParticleScreenPosition() const;
    engine::Rect corners_;
    bool ready_ = false;
};

}  // namespace velmora
