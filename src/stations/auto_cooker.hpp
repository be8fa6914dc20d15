#pragma once

#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "stations/i_take_away.hpp"
#include "stations/item_places.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

class MecanimAnimationController;

// A cooker the clerk loads with one input; it then cooks a whole batch by itself while the clerk
// does other things. The finished portions wait on the machine's places until the clerk picks
// them up, oldest first, at the machine's pick-up point (a TakeAwayMachine). It takes a new load
// only once every portion is gone.
class AutoCooker : public MachineBase, public ITakeAway {
public:
    MachineStates state = MachineStates::Standby;
    engine::Ref<MecanimAnimationController> animationController;
    int itemId = 0;                         // the product
    int conditionItemId = 0;                // the input the clerk loads
    engine::Ref<engine::GameObject> smoke;  // shown while cooking
    // One set of portion places per machine level; the children of a set are the places.
    std::vector<engine::Ref<engine::GameObject>> spawnsPos;
    int maxFood = 1;  // portions per batch, never more than the level's places

    void Work() override;
    // Ends the cooking (also the magic hat): a full new batch replaces what is on the machine.
    void CompleteWork() override;
    void OnSelect() override;
    const char* KindName() const override { return "AutoCooker"; }
    StationReport Report() const override;

    // Precheck of the walk: the clerk holds the input, no portion waits and nothing cooks. The
    // payload is not used.
    bool CanStartCooking(int payload) const;

    // ITakeAway
    bool HasFood() const override { return !places_.Empty(); }
    int GetItemId() const override { return itemId; }
    // The oldest portion goes into the clerk's free hand.
    void OnTakingItem(AssistantCharacter& character) override;

    // The set of places in use and the portions on it, oldest first.
    const engine::Ref<engine::GameObject>& currentSpawnPos() const { return places_.current(); }
    const std::vector<engine::Ref<Food>>& activeFoods() { return places_.items(); }
    bool cooking() const { return cooking_ != 0; }

    void Handle(const Message& message) override;
    void HashState(engine::StateHasher& hasher) const override;

protected:
    void Start() override;
    bool IgnoresMessagesWhileLocked() const override { return true; }
    void OnGameStart() override;
    void OnGamePlay() override;
    void OnGamePause() override;

private:
    // Initialises once, at the first frame or at the first message if that comes sooner.
    void EnsureInitialised();
    engine::Routine Cook();
    void StopCooking();

    ItemPlaces places_;
    engine::RoutineId cooking_ = 0;
    bool initialised_ = false;
};

}  // namespace velmora
