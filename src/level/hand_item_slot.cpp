/*
 * Mirrors one of the clerk's hands on screen and turns a tap into throwing the held item.
 * BuildHandSlot assembles the object, and Start attaches the listeners once it runs. On a clerk
 * event the slot asks ItemIn what its own hand holds, with 0 meaning empty, and does not rely on
 * the event to tell it. Both handlers share activeFood, which blocks a second copy while one is
 * shown.
 */
#include "level/hand_item_slot.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/tap_target.hpp"
#include "level/assistant_character.hpp"
#include "level/food.hpp"
#include "level/food_factory.hpp"

namespace velmora {

namespace {

// Draws the copy over the slot's picture.
constexpr int kCopySortingOrder = 1;

}  // namespace

void HandItemSlot::Start() {
    if (!spriteRenderer) {
        spriteRenderer = engine::Ref<engine::SpriteRenderer>(
            gameObject().GetComponent<engine::SpriteRenderer>());
    }
    if (auto* tap = gameObject().GetComponent<engine::TapTarget>();
        tap && !tapListener_.connected()) {
        tapListener_ = tap->onSelect.AddListener([this] { OnClickThrowItem(); });
    }
    // Skipped when Bind was already called before the start, so the slot does not listen twice.
    if (AssistantCharacter* clerk = assistant.get(); clerk && !takeListener_.connected()) {
        Bind(*clerk);
    }
}

void HandItemSlot::Bind(AssistantCharacter& clerk) {
    assistant = engine::Ref<AssistantCharacter>(clerk);
    takeListener_ = clerk.OnTakeFood.AddListener([this] { OnTakeItem(); });
    removeListener_ = clerk.OnRemoveFood.AddListener([this] { OnRemoveItem(); });
    // Only one of the two calls changes the slot: with an empty hand the first clears it and the
    // second returns, with a full hand the first returns and the second shows the item.
    OnRemoveItem();
    OnTakeItem();
}

void HandItemSlot::OnTakeItem() {
    AssistantCharacter* clerk = assistant.get();
    // The event does not say which hand took something, so a slot already showing a copy ignores
    // it.
    if (!clerk || activeFood) {
        return;
    }
    const int foodId = clerk->ItemIn(itemIndex);
    if (foodId == 0) {
        return;
    }
    if (engine::SpriteRenderer* picture = spriteRenderer.get()) {
        picture->sprite = handSprites[1];
    }
    FoodFactory* factory = FoodFactory::Instance(engine());
    Food* copy = factory ? factory->SpawnFoodById(foodId, gameObject()) : nullptr;
    // The full picture stays even without a copy, and since activeFood is still empty the next
    // take event tries again.
    if (!copy) {
        return;
    }
    activeFood = engine::Ref<Food>(copy);
    // Centre the copy on the slot whatever its sprite's pivot.
    float height = 0;
    float pivot = 0.5f;
    if (auto* sprite = copy->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) {
        sprite->sortingOrder = kCopySortingOrder;
        height = sprite->DrawSize().y * sprite->transform().lossyScale().y;
        if (const auto* described = engine().system<engine::SpriteCatalog>().Find(sprite->sprite)) {
            pivot = described->pivot.y;
        }
    }
    // With height 0.8 and pivot 0.25 the offset is -(0.4 - 0.2) = -0.2. A pivot of 0.5, or a
    // height left at 0 because no sprite was found, gives no offset.
    copy->transform().SetLocalPosition({0, -(height / 2 - pivot * height), -kCopyDepth});
}

void HandItemSlot::OnRemoveItem() {
    AssistantCharacter* clerk = assistant.get();
    // A removal from the other hand also arrives here; this slot clears only when its own hand is
    // empty.
    if (!clerk || clerk->ItemIn(itemIndex) != 0) {
        return;
    }
    if (engine::SpriteRenderer* picture = spriteRenderer.get()) {
        picture->sprite = handSprites[0];
    }
    // The copy goes back only while it is still this slot's.
    if (Food* copy = activeFood.get();
        copy && !copy->isPooled() && copy->gameObject().parent() == &gameObject()) {
        copy->DisposeFood();
    }
    // Dropped even when the copy was not disposed here, or OnTakeItem would refuse to show the
    // next item.
    activeFood.reset();
}

void HandItemSlot::OnClickThrowItem() {
    AssistantCharacter* clerk = assistant.get();
    if (clerk && clerk->ItemIn(itemIndex) != 0) {
        // The display is left alone here; it changes when OnRemoveItem hears that the hand is
        // empty.
        clerk->ThrowItem(itemIndex);
    }
}

HandItemSlot& BuildHandSlot(engine::GameObject& parent, int index, AssistantCharacter& clerk,
                            engine::Vec3 position) {
    engine::GameObject& object = parent.CreateChild("HandSlot_" + std::to_string(index));
    object.transform().SetLocalPosition(position);
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    object.AddComponent<engine::TapTarget>();
    auto& slot = object.AddComponent<HandItemSlot>();
    slot.itemIndex = index;
    slot.spriteRenderer = engine::Ref<engine::SpriteRenderer>(picture);
    picture.sprite = slot.handSprites[0];
    // Only stored here; Start sees it and calls Bind.
    slot.assistant = engine::Ref<AssistantCharacter>(clerk);
    return slot;
}

}  // namespace velmora
