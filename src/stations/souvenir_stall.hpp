#pragma once

#include <cstdint>
#include <vector>

#include "stations/i_after_order_machine.hpp"
#include "stations/i_refill_machine.hpp"
#include "stations/queue_station.hpp"

namespace velmora {

class CustomerController;
class SouvenirRefillMachine;

// Sells a souvenir to guests on their way from their room to the check-out line: they queue at
// the stall, the clerk sells the first assigned guest one item of the stall's stock, the guest
// pays the item's coins at the stall's level (never doubled) and walks on to check out. The stall
// starts empty; its refill point restocks it. A guest that runs out of patience checks out too.
class SouvenirStall : public QueueStation, public IAfterOrderMachine, public IRefillMachine {
public:
    static constexpr int kServedDelayMs = 1333;  // real ms the served guest stands still

    engine::Ref<engine::GameObject> items;  // its children are the stock pictures
    std::int32_t receiptTableId = 0;        // the reception desk's machine id
    engine::Ref<SouvenirRefillMachine> refiller;
    int itemMax = 6;   // stock after a refill
    int itemLeft = 0;  // stock now, never below 0
    // Guests that finished here, waiting to be handed to the check-out line (one per frame).
    std::vector<engine::Ref<CustomerController>> pendingCheckOutCustomers;

    // IAfterOrderMachine
    void TakeCustomer(engine::GameObject& guest) override;
    // IRefillMachine
    void Refill() override;
    int ItemId() const override { return itemId; }

    // The walk's precheck: stock left and somebody assigned. The argument is not used.
    bool CanProcessWork(std::int32_t payload) const;
    // The sale (when the usual gates pass and guests queue), then a visit to the refill point:
    // the refill point queues its two tasks only when the clerk has room for both.
    void OnSelectAfterOrderMachine();

    void Work() override;
    // Sells to the first assigned guest, if any and if stock is left (also the magic hat).
    void CompleteWork() override;
    void OnSelect() override { OnSelectAfterOrderMachine(); }
    const char* KindName() const override { return "SouvenirStall"; }
    StationReport Report() const override;
    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    WaitTimes Patience(const CustomerController& guest) const override;
    void OnGuestWaitEnded(CustomerController& guest) override;
    // Served or out of patience: the guest leaves the queue and is listed for the check-out line.
    void OnGuestCompleted(CustomerController& guest) override;
    void AfterHead() override;

private:
    void ShowStock();
    void ToCheckOut(CustomerController& guest);
};

}  // namespace velmora
