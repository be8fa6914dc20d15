// The clerk's work at a room (serving an order, or cleaning a dirty room with the housekeeping
// item), the room left dirty, and the magic hat's instant tidy-up.
#include <algorithm>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"
#include "level/assistant_character.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/rest_room.hpp"

namespace velmora {

namespace {

constexpr double kTidySeconds = 2;  // the tidy effect stays this long
constexpr float kHatTidyDepth = 0.1f;

}  // namespace

void RestRoom::Work() {
    // Cleared before any wait, so the clerk's task never reads a stale "done".
    workDone = false;
    switch (state) {
        case RoomState::Occupied:
            StartWorkRoutine(Serve());
            return;
        case RoomState::Dirt:
            StartWorkRoutine(Clean());
            return;
        case RoomState::Idle:
            workDone = true;
            return;
    }
}

void RestRoom::MakeRoomDirty() {
    state = RoomState::Dirt;
    if (engine::GameObject* dirt = trash.get()) {
        dirt->SetActive(true);
    }
}

engine::Routine RestRoom::Clean() {
    AssistantCharacter* clerk = character.get();
    if (!clerk || !clerk->HaveItem(cleanItemId)) {
        co_await FailStep(BubbleType::MISSING, cleanItemId, 0.5);
        co_return;
    }
    workTotal_ = std::max<engine::Micros>(1, engine::SecondsToMicros(workDuration));
    workElapsed_ = 0;
    workTimeEslapse = 0;
    cleaning_ = true;
    PlaySfx(clerk->cleanClip);
    clerk->RemoveItem(cleanItemId);
    clerk->HideItems();
    PlayClerk(AssistantCharacter::WORK);
    if (engine::GameObject* old = activeEffect.get()) {
        engine().Destroy(old);
    }
    activeEffect = engine::Ref<engine::GameObject>(
        SpawnEffect(cleanEffectPrefab, EffectPosition(0), workDuration + 1.0));

    while (workElapsed_ < workTotal_) {
        co_await engine::wait::NextFrame();
        workElapsed_ += time().gameDeltaMicros();
        workTimeEslapse = static_cast<float>(engine::MicrosToSeconds(workElapsed_));
        if (RoundClockController* face = workClock.get()) {
            face->SetFillAmount(
                std::min(1.0f, static_cast<float>(static_cast<double>(workElapsed_) /
                                                  static_cast<double>(workTotal_))),
                1);
        }
    }

    HideWorkClock();
    if (engine::GameObject* effect = activeEffect.get()) {
        engine().Destroy(effect);
    }
    activeEffect = {};
    cleaning_ = false;
    // The magic hat may have tidied the room meanwhile, and a guest may have taken it since.
    if (state == RoomState::Dirt) {
        state = RoomState::Idle;
        if (engine::GameObject* dirt = trash.get()) {
            dirt->SetActive(false);
        }
        SpawnEffect(tidyEffectPrefab, EffectPosition(0), kTidySeconds);
    }
    if (AssistantCharacter* holder = character.get()) {
        holder->ShowItems();
    }
    workDone = true;
}

void RestRoom::CompleteWork() {
    if (state != RoomState::Dirt) {
        return;
    }
    state = RoomState::Idle;
    // A cleaning in progress ends at its next frame.
    workElapsed_ = workTotal_;
    workTimeEslapse = workDuration;
    if (engine::GameObject* dirt = trash.get()) {
        dirt->SetActive(false);
    }
    SpawnEffect(tidyEffectPrefab, EffectPosition(kHatTidyDepth), kTidySeconds);
}

}  // namespace velmora
