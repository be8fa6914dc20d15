#pragma once

#include "engine/scene/component.hpp"

namespace engine {

// Fades and locks a whole UI subtree. Renderer: multiply the alpha of every graphic below by the
// alpha of each group above it (see Graphic::GroupAlpha).
class CanvasGroup : public Component {
public:
    void HashState(StateHasher& hasher) const override;
    float alpha = 1;
    // When off, no button or toggle below reacts.
    bool interactable = true;
    // When off, the pointer passes through every graphic below.
    bool blocksRaycasts = true;
    // When set, groups further up do not affect this subtree.
    bool ignoreParentGroups = false;
};

// Whether every CanvasGroup on `object` and above lets its subtree react to the pointer.
bool GroupsAllowInteraction(const class GameObject& object);

}  // namespace engine
