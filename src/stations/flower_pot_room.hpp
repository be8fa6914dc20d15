#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "engine/time/date_time.hpp"
#include "stations/flower_holder.hpp"

namespace velmora {

class Food;
class RestRoom;

// The flower pot of a guest room. The clerk plants a fresh flower in it (brought to the pot, or
// to its room, which hands a flower the clerk may not throw away over to the pot); planting serves
// the room's flower order. A planted flower stays fresh for the pot's work time, then wilts into a
// rotten flower the clerk must take out (with a free hand) before the pot takes a fresh one again.
// While it holds a fresh flower the pot serves its room's new flower orders by itself.
//
// The freshness runs for the pot's whole life on game time (not on play): it stands still only
// while game time does. The WorkSpeed boost halves the freshness like any work time. A locked pot
// ignores every message.
class FlowerPotRoom : public FlowerHolder {
public:
    static constexpr float kFreshSeconds = 2;  // freshness of a planted flower, before multipliers

    engine::Ref<RestRoom> room;  // the room the pot belongs to

    FlowerPotRoom() { state = MachineStates::Standby; }

    // Precheck of the walk and the step: a pot with a rotten flower needs a free hand, an empty
    // pot a fresh flower in the clerk's hand. The payload is not used.
    bool CanCharacterInteract(std::int32_t payload) const override;
    // The magic hat: a rotten flower becomes fresh again with a full freshness; the room's order
    // is not served by this.
    void CompleteWork() override;
    const char* KindName() const override { return "FlowerPotRoom"; }

    bool HoldsFresh() const { return FlowerId() != 0 && FlowerId() == freshItemId; }
    bool HoldsRotten() const { return FlowerId() != 0 && FlowerId() == rottenItemId; }

    void Handle(const Message& message) override;
    StationReport Report() const override;
    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    bool IgnoresMessagesWhileLocked() const override { return true; }
    std::vector<VekMessageType> Subscriptions() const override;
    void OnGameStart() override;

    engine::Routine Step() override;

private:
    engine::Routine Wilting();
    void OnDelivery(const Message& message);
    void Plant(AssistantCharacter& clerk);
    void SetFresh(double seconds);

    engine::Micros freshMicros_ = 0;  // freshness left of the planted flower
    engine::Micros freshTotal_ = 0;   // freshness it was planted with
};

}  // namespace velmora
