#pragma once

#include <array>
#include <string>

#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace velmora {

class AssistantCharacter;
class Food;

// The on-screen slot that mirrors one of the clerk's hands: it shows a copy of the held item and
// throws the item away when tapped. It is a world object (HUD sprites are drawn in world units):
// a SpriteRenderer for the slot's own picture, a TapTarget whose tap throws (the slot listens to
// the TapTarget on its object when it starts), and this component. BuildHandSlot makes one.
class HandItemSlot : public engine::Component {
public:
    static constexpr float kCopyDepth = 0.1f;  // the copy sits this much nearer the camera

    int itemIndex = 0;  // which hand it mirrors: AssistantCharacter::kLeft or kRight
    // The slot's picture when empty (index 0) and when it holds something (index 1).
    std::array<std::string, 2> handSprites{"hand_slot_empty", "hand_slot_full"};
    engine::Ref<AssistantCharacter> assistant;
    engine::Ref<Food> activeFood;  // the copy of the held item shown in the slot, or none
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    // Listens to `clerk`'s hands from now on (the slot also binds to `assistant` when it
    // starts) and shows what the hand holds now.
    void Bind(AssistantCharacter& clerk);

    // Listeners of the clerk's OnTakeFood and OnRemoveFood.
    void OnTakeItem();
    void OnRemoveItem();
    // The slot's tap: throws the held item away (the clerk refuses an item that may not be).
    void OnClickThrowItem();

protected:
    void Start() override;

private:
    engine::Connection takeListener_;
    engine::Connection removeListener_;
    engine::Connection tapListener_;
};

// Makes the slot object "HandSlot_<index>" under `parent` at local `position` (world units), with
// its picture, its tap target and the HandItemSlot mirroring hand `index` of `clerk`.
HandItemSlot& BuildHandSlot(engine::GameObject& parent, int index, AssistantCharacter& clerk,
                            engine::Vec3 position);

}  // namespace velmora
