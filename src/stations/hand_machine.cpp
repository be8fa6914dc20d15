/*
 * Runs the work step shared by machines the clerk operates by hand. A tap passes through
 * SelectMachine to the walk and then to Work, whose Step repeats the precheck, waits for the work
 * clock and calls HandOver. The subclass supplies the precheck, the input and the product. state
 * tells CompleteWork whether a step is at work that it can shorten.
 */
#include "stations/hand_machine.hpp"

#include <string>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/food.hpp"
#include "level/food_factory.hpp"

namespace velmora {

namespace {

constexpr const char* kBodyWork = "Work";
constexpr const char* kBodyCompleted = "Completed";

}  // namespace

void HandMachine::OnEnable() {
    // Machines that wake at their first frame do it in Start; after that, on every activation.
    if (!StartsAtFirstFrame() || started_) {
        Activate();
    }
}

void HandMachine::Start() {
    // Until this is set, OnEnable leaves a first-frame machine alone, so its first activation
    // subscribes and initialises once and not twice.
    started_ = true;
    if (StartsAtFirstFrame()) {
        Activate();
    }
}

void HandMachine::Activate() {
    SubscribeBus();
    state = MachineStates::Standby;
    Initialise();
}

void HandMachine::OnGameStart() {
    if (MecanimAnimationController* body = animationController.get()) {
        body->SetMachineSkin(std::to_string(ItemLevel()));
    }
}

void HandMachine::OnGamePlay() {
    if (MecanimAnimationController* body = animationController.get()) {
        body->Resume();
    }
}

void HandMachine::OnGamePause() {
    if (MecanimAnimationController* body = animationController.get()) {
        body->Pause();
    }
}

void HandMachine::SelectMachine() {
    if (!CanAcceptTap()) {
        return;
    }
    // The queued precheck can outlive the machine, so it holds a reference it can test; a machine
    // that is gone refuses the walk.
    engine::Ref<HandMachine> weak(*this);
    QueueWalkAndWork(
        [weak](std::int32_t payload) {
            HandMachine* machine = weak.get();
            return machine && machine->CanCharacterHoldItem(payload);
        },
        0);
}

void HandMachine::Work() {
    workDone = false;
    StartWorkRoutine(Step());
}

void HandMachine::ShowSmoke(bool shown) {
    if (engine::GameObject* object = smoke.get()) {
        object->SetActive(shown);
    }
}

engine::Routine HandMachine::Step() {
    if (SmokeFromWorkCall()) {
        ShowSmoke(true);
    }
    // More than a repeated test: InputId and ProductId answer as the precheck last found them, so
    // this call settles what HandOver will use up and make.
    if (!CanCharacterHoldItem(0)) {
        co_await FailStep(BubbleType::FULLHAND, 0, kFailSeconds);
        // Matters for machines with SmokeFromWorkCall, whose smoke is already showing when the
        // step fails.
        ShowSmoke(false);
        co_return;
    }
    ShowSmoke(true);
    state = MachineStates::Working;
    if (MecanimAnimationController* body = animationController.get()) {
        body->PlayAnimation(kBodyWork);
    }
    PlayClerk(AssistantCharacter::WORK);
    if (AssistantCharacter* clerk = character.get()) {
        clerk->HideItems();
    }
    co_await RunWorkClock(true);

    // Leaving Working before the hand-over means a later CompleteWork no longer touches the clock.
    state = MachineStates::Completed;
    if (MecanimAnimationController* body = animationController.get()) {
        body->PlayAnimation(kBodyCompleted);
    }
    HandOver();
    workDone = true;
    ShowSmoke(false);
}

void HandMachine::HandOver() {
    AssistantCharacter* clerk = character.get();
    if (!clerk) {
        return;
    }
    // Done ahead of the early returns below, so the items Step hid reappear even when no product
    // is made.
    clerk->ShowItems();
    const int input = InputId();
    if (input != 0) {
        if (!clerk->HaveItem(input)) {
            return;  // the input went while the clerk worked: nothing to make it from
        }
        clerk->RemoveItem(input);
    }
    // Tested after the input is removed, so the place it took can hold the product. If the hands
    // are full even then, nothing is spawned.
    if (!clerk->CanHoldItem()) {
        return;
    }
    FoodFactory* factory = FoodFactory::Instance(engine());
    if (Food* product = factory ? factory->SpawnFoodById(ProductId(), gameObject()) : nullptr) {
        clerk->TakeItem(*product);
    }
}

void HandMachine::CompleteWork() {
    if (timeRemain > 0) {
        PlayClerk(CharacterBase::IDLE);
    }
    if (state == MachineStates::Working) {
        // Only the clock is changed. Step comes back from RunWorkClock and does the hand-over
        // itself, so a shortened step follows the same path as a full one.
        SetTimeRemain(CutShortRemain(), true);
    }
}

StationReport HandMachine::Report() const {
    StationReport report = MachineBase::Report();
    report.state = MachineStateName(state);
    return report;
}

void HandMachine::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(static_cast<std::int64_t>(state));
}

}  // namespace velmora
