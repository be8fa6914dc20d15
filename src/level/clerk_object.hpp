#pragma once

#include "engine/math/vec.hpp"

namespace engine {
class Scene;
}

namespace velmora {

class AssistantCharacter;

// Where the parts of the clerk's object sit, in design units from the clerk's feet (y down the
// screen), and its walking speed.
struct ClerkShape {
    static constexpr float kSpeed = 4;        // design units per second
    static constexpr float kHandX = 0.375f;   // hands' distance either side of the body
    static constexpr float kHandY = -0.875f;  // hands' height
    static constexpr float kBubbleX = 0.5f;   // the bubble frame, beside and above the head
    static constexpr float kBubbleY = -2.5f;
    static constexpr float kBoostY = -0.125f;  // the speed effect, at the feet
};

// Builds the level's clerk: the root object "Clerk" (tagged AssistantCharacter::kClerkTag) at
// `position` with a NavAgent walking kSpeed design units a second and the AssistantCharacter;
// children "Body" (SpriteRenderer in the worn skin, Animator "Clerk") with the hand anchors
// "LeftHand" and "RightHand" at its sides, "Bubble" (the hidden bubble frame) and "BoostSpeed"
// (the hidden speed-boost effect). `designUnit` is world units per design unit; the ring holds
// commandLength × commandRatio jobs. The object is activated before this returns (it wakes when
// its scene does).
AssistantCharacter& BuildClerk(engine::Scene& scene, engine::Vec3 position, float designUnit,
                               int commandLength, int commandRatio);

}  // namespace velmora
