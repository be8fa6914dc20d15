// The clerk's two hands: taking, removing, throwing away, and the refused throw's stop.
#include "core/audio_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/condition_move_command.hpp"
#include "level/food.hpp"
#include "level/game_controller.hpp"
#include "level/move_command.hpp"
#include "level/work_command.hpp"

namespace velmora {

// The other hand methods ask this instead of reading handItems, so a stale record counts as an
// empty hand everywhere. An index other than 0 or 1 gives null, which lets ItemIn and ThrowItem
// accept any index.
Food* AssistantCharacter::Held(int index) const {
    if (index < 0 || index > 1) {
        return nullptr;
    }
    Food* food = handItems[static_cast<size_t>(index)].get();
    if (!food || food->isPooled()) {
        return nullptr;
    }
    // An item that left the anchor (returned to its pool and handed out again elsewhere) is no
    // longer the clerk's, whatever the record says.
    const engine::GameObject* anchor = hands[static_cast<size_t>(index)].get();
    // A hand without an anchor skips this test, because TakeItem then parents the item to the
    // clerk itself.
    if (anchor && food->gameObject().parent() != anchor) {
        return nullptr;
    }
    return food;
}

void AssistantCharacter::ForgetStaleItems() {
    for (int hand = 0; hand < 2; ++hand) {
        if (!Held(hand)) {
            handItems[static_cast<size_t>(hand)].reset();
        }
    }
}

// Reads the hands through Held, so it has to run after handItems has changed; called earlier it
// would pass on the old state.
void AssistantCharacter::UpdateHandParameters() {
    if (engine::Animator* animator = animator_.get()) {
        animator->SetBool("LeftHand", Held(kLeft) != nullptr);
        animator->SetBool("RightHand", Held(kRight) != nullptr);
    }
}

bool AssistantCharacter::CanHoldItem() const {
    return !Held(kLeft) || !Held(kRight);
}

void AssistantCharacter::TakeItem(Food& item) {
    ForgetStaleItems();
    // Taking an item already in a hand changes nothing and fires no signal; without this test the
    // same object could be recorded in both hands.
    if (Held(kLeft) == &item || Held(kRight) == &item) {
        return;
    }
    const int hand = !Held(kLeft) ? kLeft : (!Held(kRight) ? kRight : -1);
    // A refused item keeps its parent and position. The caller gets no result to check, only a log
    // line.
    if (hand < 0) {
        engine::Log::Warn(gameObject().name(), ": both hands full, item ", item.FoodId(),
                          " not taken");
        return;
    }
    engine::GameObject* anchor = hands[static_cast<size_t>(hand)].get();
    engine::GameObject& object = item.gameObject();
    // The new parent is what makes Held accept the record below; left under its old parent, the
    // item would read as not held and the hand as free.
    object.SetParent(anchor ? anchor : &gameObject(), false);
    object.transform().SetLocalPosition({0, 0, 0});
    object.transform().SetLocalYaw(0);
    handItems[static_cast<size_t>(hand)] = engine::Ref<Food>(item);
    OnTakeFood.Invoke();
    UpdateHandParameters();
}

bool AssistantCharacter::HaveItem(int item) const {
    for (int hand = 0; hand < 2; ++hand) {
        if (const Food* food = Held(hand); food && food->FoodId() == item) {
            return true;
        }
    }
    return false;
}

int AssistantCharacter::ItemIn(int index) const {
    const Food* food = Held(index);
    return food ? food->FoodId() : 0;
}

// Removes one item per call: if both hands hold id 5, RemoveItem(5) empties the left and the right
// keeps its own. The record is cleared before the signal fires, so listeners already see the hand
// as empty.
void AssistantCharacter::RemoveItem(int item) {
    for (int hand = 0; hand < 2; ++hand) {
        Food* food = Held(hand);
        if (!food || food->FoodId() != item) {
            continue;
        }
        handItems[static_cast<size_t>(hand)].reset();
        food->DisposeFood();
        UpdateHandParameters();
        OnRemoveFood.Invoke();
        return;
    }
}

void AssistantCharacter::ThrowItem(int index) {
    Food* food = Held(index);
    if (!food) {
        return;
    }
    // The item stays in the hand and the throw isn't counted.
    if (!food->isThrowable) {
        StartAsyncRoutine(RefusedThrow());
        return;
    }
    if (GameController* game = GameController::Instance(engine())) {
        game->throwCount += 1;
    }
    handItems[static_cast<size_t>(index)].reset();
    food->DisposeFood();
    OnRemoveFood.Invoke();
    UpdateHandParameters();
}

void AssistantCharacter::ShowItems() {
    for (int hand = 0; hand < 2; ++hand) {
        if (Food* food = Held(hand)) {
            food->gameObject().SetActive(true);
        }
    }
}

// Switches the objects off but leaves the records alone: Held doesn't look at the active state, so
// hidden items still fill their hands.
void AssistantCharacter::HideItems() {
    for (int hand = 0; hand < 2; ++hand) {
        if (Food* food = Held(hand)) {
            food->gameObject().SetActive(false);
        }
    }
}

// Stops the clerk by setting the agent's speed to 0 and leaves its destination alone, so an
// interrupted walk can go on once the speed is back. stopHolds_ counts overlapping refusals: with
// throws at 0 s and 0.5 s, the first wakes at 0.8 s, finds one hold left and quits; the second
// restores the speed at 1.3 s.
engine::Routine AssistantCharacter::RefusedThrow() {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(errorHandClip);
    }
    ++stopHolds_;
    if (engine::NavAgent* agent = navAgent.get()) {
        agent->speed = 0;
    }
    PlayAnimation(FAIL, mirrored_);
    ThrowBubble(BubbleType::FULLHAND, 0);
    co_await engine::wait::Seconds(kBubbleSeconds);
    --stopHolds_;
    // Overlapping refusals hold the clerk until the last has run its time; once the level is
    // over the clerk keeps standing in its result pose.
    if (stopHolds_ > 0 || gameEnded_) {
        co_return;
    }
    // The speed is worked out anew instead of being saved beforehand, since a second refusal would
    // have saved the 0 set by the first.
    if (engine::NavAgent* agent = navAgent.get()) {
        agent->speed = BoostedSpeed();
    }
    ResumeTaskAnimation();
}

// A finished command can still be the active one until the next replaces it, hence the completion
// test. For a command that is neither work nor a walk the current animation is left as it is.
void AssistantCharacter::ResumeTaskAnimation() {
    Command* active = activeCommand();
    if (!active || active->IsCompleted()) {
        PlayAnimation(IDLE, mirrored_);
    } else if (dynamic_cast<WorkCommand*>(active)) {
        PlayAnimation(WORK, mirrored_);
    } else if (dynamic_cast<MoveCommand*>(active) || dynamic_cast<ConditionMoveCommand*>(active)) {
        PlayAnimation(RUN, mirrored_);
    }
}

}  // namespace velmora
