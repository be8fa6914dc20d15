#pragma once

#include "engine/event/signal.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

// Makes a world object selectable: a tap on its hit area that no UI element covers raises
// onSelect. The hit area is a rectangle of hitSize world units (the SpriteRenderer's draw size when
// hitSize is 0) centred on the object's world position plus hitOffset, scaled by its lossy scale.
// Of several targets under a tap, the nearest to the camera (lowest z) wins; on equal z the later
// in tree order.
//
// Renderer: nothing to draw.
class TapTarget : public Component {
public:
    void HashState(StateHasher& hasher) const override;
    Signal<> onSelect;
    Vec2 hitSize{0, 0};
    Vec2 hitOffset{0, 0};
    bool interactable = true;

    // The hit area in world units.
    Rect WorldHitRect() const;
    // Raises onSelect when active, enabled and interactable; returns whether it did.
    bool Select();
};

}  // namespace engine
