/*
 * Works out what drawing and pointer input need from a visible element: its rectangle, how far the
 * canvas groups fade it and whether it can be hit. Both group queries walk from the graphic's own
 * object up to the root on each call and store nothing, so a changed group counts at the next
 * query. HashState writes the shared part of the look, which derived classes extend.
 */
#include "engine/ui/graphic.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Graphic::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) {
        gameObject().AddComponent<RectTransform>();
    }
}

RectTransform& Graphic::rectTransform() const {
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
        return *rect;
    }
    // Adding it here as well means the returned reference does not depend on Awake having run.
    return gameObject().AddComponent<RectTransform>();
}

float Graphic::GroupAlpha() const {
    float alpha = 1;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            // Alpha 0.5 on the object and 0.4 on its parent give 0.2; if the nearer group sets
            // ignoreParentGroups, the walk ends there with 0.5.
            alpha *= group->alpha;
            if (group->ignoreParentGroups) {
                return alpha;
            }
        }
    }
    return alpha;
}

bool Graphic::IsRaycastable() const {
    if (!raycastTarget || !isActiveAndEnabled()) {
        return false;
    }
    bool inCanvas = false;
    bool groupsOpen = true;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) {
            inCanvas = true;
        }
        // The walk goes on after a group has cut off its parents, because the Canvas may sit
        // higher up; only the group checks stop.
        if (!groupsOpen) {
            continue;
        }
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            if (!group->blocksRaycasts) {
                return false;
            }
            if (group->ignoreParentGroups) {
                groupsOpen = false;
            }
        }
    }
    return inCanvas;
}

void Graphic::HashState(StateHasher& hasher) const {
    // Most graphics are untinted white with the normal material: those cases take a flag each
    // instead of their values.
    static const Material kNormal = Material::Normal();
    const bool white = color == Color::White() && stateTint == Color::White();
    const bool normal = material == kNormal;
    // The flag word goes first because it tells which values follow: a tinted graphic with the
    // normal material that takes raycasts gives 1 | 4 = 5, then two colours.
    hasher.Word((white ? 0u : 1u) | (normal ? 0u : 2u) | (raycastTarget ? 4u : 0u));
    if (!white) {
        hasher.Colour(color).Colour(stateTint);
    }
    if (!normal) {
        hasher.Text(material.name).Colour(material.tint);
        hasher.Reals(material.greyscale, material.brightness);
    }
}

}  // namespace engine
