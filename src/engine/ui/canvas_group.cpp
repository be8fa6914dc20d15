/*
 * Decides whether groups let an object react, walking from the object up to its root and stopping
 * at the first group that settles it.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

bool GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            if (!group->interactable) {
                return false;
            }
            // Tested after the group's own lock, so a group that ignores its parents can still
            // block its subtree.
            if (group->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

void CanvasGroup::HashState(StateHasher& hasher) const {
    hasher.Real(alpha).Bool(interactable).Bool(blocksRaycasts).Bool(ignoreParentGroups);
}

}  // namespace engine
