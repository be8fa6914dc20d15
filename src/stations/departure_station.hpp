#pragma once

#include <cstdint>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "stations/i_after_check_out_machine.hpp"
#include "stations/queue_station.hpp"

namespace velmora {

// A station guests visit after paying, leaving the level from there: the float storage and the
// taxi stand. Guests line up on both sides of the queue's centre (queueTarget), alternately left
// and right: the first places are x − 1, x + 1, x − 2, x + 2 … design units, then each guest keeps
// to its side, offSet further out per place. The clerk's work step serves the head: it pays the
// station's item value (doubled by the DoubleCoin boost), lets the station hand it something
// (OnServed) and, from its completion hook, sends it off (SendOff). A guest whose patience ran out
// is never served.
class DepartureStation : public QueueStation, public IAfterCheckOutMachine {
public:
    static constexpr float kYellowSeconds = 7;
    static constexpr float kRedSeconds = 4;
    static constexpr int kHandOnMs = 100;  // the served guest's delay before it moves on
    // Departing guests stand closer to their places before their head counts as arrived.
    static constexpr float kDepartureHeadDistance = 0.1f;  // design units

    int receiptTableId = 0;  // the reception desk: the first patience phase
    int offsetQueue = -1;    // side of the next guest's first place: −1 left, +1 right

    DepartureStation() { offSet = {0.25f, 0, 0.01f}; }

    // IAfterCheckOutMachine
    void TakeCustomer(engine::GameObject& guest) override;

    // Precheck of the walk: somebody is assigned. The payload is not used.
    bool HasWaitingCustomer(std::int32_t payload) const;
    void OnSelect() override { OnSelectPostMachine(); }
    void OnSelectPostMachine();
    void Work() override;
    // Serves the head, if any (a running step ends now and serves it).
    void CompleteWork() override;
    float HeadDistance() const override { return kDepartureHeadDistance; }

protected:
    // Unlock, looks and the work time at the station's level, then the queue routine.
    void OnEnable() override;
    WaitTimes Patience(const CustomerController& guest) const override;
    // The side the guest at place `index` stands on: left of the centre or not.
    QueueSide SideOf(int index) const override;
    engine::Vec3 PlaceOffset(int index, QueueSide side) const override;
    // Guest n (from 1) first walks ⌈n / 2⌉ design units to the side of its turn.
    engine::Vec3 FirstPlace(int n) const override;
    // The head was just served and paid: what it takes along.
    virtual void OnServed(CustomerController& /*guest*/) {}
    // The served guest's send-off, from its completion hook.
    virtual void SendOff(CustomerController& guest) = 0;

private:
    engine::Routine Step();
    void Serve();
};

}  // namespace velmora
