#pragma once

#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "engine/time/date_time.hpp"
#include "stations/item_places.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

class MecanimAnimationController;

// A dispenser that brews by itself: a full batch of cups appears at the end of each brewing
// period, the clerk takes cups straight from it, and every cup taken starts a full period again.
// The cups left on the machine stay available until the period ends and a fresh batch replaces
// them. Brewing runs only while the level plays.
class WaterMachine : public MachineBase {
public:
    static constexpr double kSkinDelay = 0.1;  // seconds after waking before the body's skin is set

    int itemId = 0;  // the item dispensed
    MachineStates state = MachineStates::Working;
    engine::Ref<MecanimAnimationController> animationController;
    // One set of cup places per machine level; the children of a set are the places.
    std::vector<engine::Ref<engine::GameObject>> spawnsPos;
    engine::Ref<engine::GameObject> tick;   // the "ready" effect, shown once per batch
    double tickSeconds = 1.0;               // game seconds the ready effect plays
    engine::Ref<engine::GameObject> smoke;  // shown while brewing
    int maxFood = 1;                        // cups per batch, never more than the level's places

    void Work() override;
    // The batch is ready (also the magic hat): a full new batch replaces the cups on the machine.
    void CompleteWork() override;
    void OnSelect() override;
    const char* KindName() const override { return "WaterMachine"; }
    StationReport Report() const override;

    // Precheck of the walk: the clerk has a free hand. The payload is not used.
    bool CanCharacterHoldItem(int payload) const;

    const engine::Ref<engine::GameObject>& currentSpawnPos() const { return places_.current(); }
    const std::vector<engine::Ref<Food>>& activeFoods() { return places_.items(); }
    int batches() const { return batches_; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    bool IgnoresMessagesWhileLocked() const override { return true; }
    void OnGameStart() override;
    void OnGamePlay() override;
    void OnGamePause() override;

private:
    // Starts a full brewing period from zero.
    void StartBrewing();
    // Advances the period once a frame while playing; runs for the machine's life.
    engine::Routine Brew();
    engine::Routine SetSkinLater();
    engine::Routine PlayTick();

    ItemPlaces places_;
    engine::Micros brewLeft_ = 0;  // game microseconds left of the period
    engine::RoutineId brewing_ = 0;
    engine::RoutineId ticking_ = 0;
    int batches_ = 0;            // batches completed this level
    bool levelStarted_ = false;  // the level's start was seen: brewing may run
};

}  // namespace velmora
