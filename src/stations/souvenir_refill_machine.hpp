#pragma once

#include <cstdint>
#include <vector>

#include "stations/machine_base.hpp"

namespace velmora {

class IRefillMachine;

// The refill point of a stocked station: the clerk brings the refill item and the linked station
// is restocked. It takes no bus messages and accepts taps at any time (paused, locked or not):
// the only gate is room in the clerk's task ring for both the walk and the work step.
class SouvenirRefillMachine : public MachineBase {
public:
    engine::Ref<engine::GameObject> refillMachine;  // the object holding the station to refill
    std::int32_t itemId = 0;                        // the refill item the clerk must bring

    // The walk's precheck: the clerk holds the refill item. The argument is not used.
    bool CharacterHaveItem(std::int32_t payload);
    // Queues the walk and the work step, both or neither. Returns whether they were queued.
    bool OnSelectRefiller();

    void Work() override;
    // Restocks the linked station and, when it restocked, takes the refill item from the clerk
    // if held (also the magic hat).
    void CompleteWork() override;
    void OnSelect() override { OnSelectRefiller(); }
    const char* KindName() const override { return "SouvenirRefillMachine"; }

    // The linked station, or null when the object holds none.
    IRefillMachine* Station() const;

protected:
    void OnEnable() override;
    std::vector<VekMessageType> Subscriptions() const override { return {}; }

private:
    engine::Routine Step();
};

}  // namespace velmora
