#pragma once

#include <cstdint>

#include "stations/i_pre_order_machine.hpp"
#include "stations/queue_station.hpp"

namespace velmora {

class CustomerController;

// Serves checked-in guests on their way to their room: they queue at the garden, the clerk
// serves the head with a work step, the guest pays the item's value (doubled by DoubleCoin) and
// then goes to its room. A guest that runs out of patience here still goes to its room.
class FlowerGarden : public QueueStation, public IPreOrderMachine {
public:
    static constexpr int kServedDelayMs = 100;     // real ms the served guest stands still
    static constexpr double kToRoomSeconds = 0.1;  // real seconds before the room takes over
    static constexpr float kYellowSeconds = 7;     // patience phases after the desk's work time
    static constexpr float kRedSeconds = 4;

    std::int32_t receiptTableId = 0;  // the reception desk's machine id

    FlowerGarden();

    // IPreOrderMachine
    void TakeCustomer(engine::GameObject& guest) override;

    // The walk's precheck: somebody is assigned to the garden. The argument is not used.
    bool HasWaitingCustomer(std::int32_t payload) const;
    void OnSelectPreMachine();

    void Work() override;
    // Serves the head of the queue, if any (also the magic hat).
    void CompleteWork() override;
    void OnSelect() override { OnSelectPreMachine(); }
    const char* KindName() const override { return "FlowerGarden"; }
    StationReport Report() const override;

protected:
    void OnEnable() override;
    WaitTimes Patience(const CustomerController& guest) const override;
    // Served or out of patience, the guest leaves the queue and its room takes over.
    void OnGuestCompleted(CustomerController& guest) override;
    // Only a head that is on its way to its room is announced; it turns to face the garden.
    bool ServeHead(CustomerController& head) override;

private:
    engine::Routine ToRoom(engine::Ref<CustomerController> guest);
};

}  // namespace velmora
