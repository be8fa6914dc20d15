#pragma once

#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "stations/i_take_away.hpp"
#include "stations/item_places.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

// A drink machine the clerk works by hand: each work step adds one item (or, when the scene says
// so, fills the machine up), up to the machine's capacity. The items are picked up, newest first,
// at the machine's pick-up point (a TakeAwayMachine).
class WaterManualMachine : public MachineBase, public ITakeAway {
public:
    int itemId = 0;
    engine::Ref<engine::GameObject> smoke;  // shown while the clerk works
    // One set of item places per machine level; the children of a set are the places.
    std::vector<engine::Ref<engine::GameObject>> spawnsPos;
    bool oneItemAtATime = true;  // true: a step adds one item; false: a step fills the machine
    int maxFood = 1;             // capacity, never more than the level's places

    void Work() override;
    // Ends the step at once (also the magic hat): adds one item, or fills up, unless full.
    void CompleteWork() override;
    void OnSelect() override;
    const char* KindName() const override { return "WaterManualMachine"; }
    StationReport Report() const override;

    // Precheck of the walk: the machine has room for another item. The payload is not used.
    bool IsNotMaxFood(int payload) const;

    // ITakeAway
    bool HasFood() const override { return !places_.Empty(); }
    int GetItemId() const override { return itemId; }
    // The newest item goes into the clerk's free hand.
    void OnTakingItem(AssistantCharacter& character) override;

    const engine::Ref<engine::GameObject>& currentSpawnPos() const { return places_.current(); }
    const std::vector<engine::Ref<Food>>& activeFoods() { return places_.items(); }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void OnGameEnd() override;

private:
    engine::Routine Step();

    ItemPlaces places_;
};

}  // namespace velmora
