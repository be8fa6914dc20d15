/*
 * Assembles the clerk's object tree and wires it to its AssistantCharacter. The root is created
 * inactive, the parts are attached and the component's fields filled, and only then is the root
 * activated, so enabling finds every reference set here in place. Sideways and vertical offsets
 * are scaled by designUnit, while the small z offsets, which only order the drawing, are not.
 */
#include "level/clerk_object.hpp"

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/assistant_character.hpp"

namespace velmora {

namespace {

constexpr const char* kAnimatorController = "Clerk";

// A null sprite gives a bare anchor without a renderer, as the hands need.
engine::GameObject& Part(engine::GameObject& parent, const char* name, engine::Vec3 local,
                         const char* sprite, bool active) {
    engine::GameObject& part = parent.CreateChild(name, active);
    part.transform().SetLocalPosition(local);
    if (sprite) {
        part.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    }
    return part;
}

}  // namespace

AssistantCharacter& BuildClerk(engine::Scene& scene, engine::Vec3 position, float designUnit,
                               int commandLength, int commandRatio) {
    using Shape = ClerkShape;
    const float u = designUnit;
    engine::GameObject& root = scene.CreateRoot("Clerk", false);
    root.SetTag(AssistantCharacter::kClerkTag);
    root.transform().SetPosition(position);
    root.AddComponent<engine::NavAgent>().speed = Shape::kSpeed * u;

    // Slightly nearer the camera than the root, so the clerk draws over the floor's decoration;
    // hands nearer still, so held items draw over the body.
    engine::GameObject& body = Part(root, "Body", {0, 0, -0.01f}, "clerk_female", true);
    engine::Animator& animator = body.AddComponent<engine::Animator>();
    animator.controller = kAnimatorController;
    // The hands are children of the body, so their offsets add to its own: with a designUnit of 2
    // they sit 0.75 to either side and at y -1.75, and their z comes to -0.03 from the root.
    engine::GameObject& left =
        Part(body, "LeftHand", {-Shape::kHandX * u, Shape::kHandY * u, -0.02f}, nullptr, true);
    engine::GameObject& right =
        Part(body, "RightHand", {Shape::kHandX * u, Shape::kHandY * u, -0.02f}, nullptr, true);
    engine::GameObject& frame =
        Part(root, "Bubble", {Shape::kBubbleX * u, Shape::kBubbleY * u, -0.5f}, "bubble", false);
    // The positive z puts the effect behind the body, which sits at -0.01.
    engine::GameObject& boost =
        Part(root, "BoostSpeed", {0, Shape::kBoostY * u, 0.01f}, "fx_speed", false);

    AssistantCharacter& clerk = root.AddComponent<AssistantCharacter>();
    clerk.designUnit = u;
    // Both must be set before the activation below, since the ring takes its size from them.
    clerk.commandLength = commandLength;
    clerk.commandRatio = commandRatio;
    clerk.hands = {engine::Ref<engine::GameObject>(left), engine::Ref<engine::GameObject>(right)};
    clerk.bubble = engine::Ref<engine::GameObject>(frame);
    clerk.fxBoostSpeed = engine::Ref<engine::GameObject>(boost);
    clerk.spineTransform = engine::Ref<engine::GameObject>(body);
    clerk.navAgent = engine::Ref<engine::NavAgent>(root.GetComponent<engine::NavAgent>());
    clerk.skins = {"clerk_female"};
    root.SetActive(true);
    return clerk;
}

}  // namespace velmora
