#pragma once

#include <cstdint>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "stations/i_after_check_out_machine.hpp"
#include "stations/queue_station.hpp"

namespace velmora {

// Where departing guests get a float to take along. Guests line up on both sides of the queue's
// centre (queueTarget), alternately left and right: the first places are x − 1, x + 1, x − 2,
// x + 2 … design units. The clerk's work step serves the head: it pays the float's item value
// (doubled by the DoubleCoin boost) and, from its completion hook, walks off carrying the float to
// disposePos, where it is removed. A guest whose patience ran out is never served.
class FloatStorage : public QueueStation, public IAfterCheckOutMachine {
public:
    static constexpr float kYellowSeconds = 7;
    static constexpr float kRedSeconds = 4;
    static constexpr int kHandOnMs = 100;  // the served guest's delay before it moves on

    engine::Ref<engine::GameObject> disposePos;  // where served guests are removed
    int receiptTableId = 0;                      // the reception desk: the first patience phase
    int offsetQueue = -1;                        // side of the next guest's first place

    FloatStorage() {
        itemId = 4700;
        offSet = {0.25f, 0, 0.01f};
    }

    // IAfterCheckOutMachine
    void TakeCustomer(engine::GameObject& guest) override;

    // Precheck of the walk: somebody is assigned. The payload is not used.
    bool HasWaitingCustomer(std::int32_t payload) const;
    void OnSelect() override { OnSelectPostMachine(); }
    void OnSelectPostMachine();
    void Work() override;
    // Serves the head, if any (a running step ends now and serves it).
    void CompleteWork() override;
    const char* KindName() const override { return "FloatStorage"; }

protected:
    // Unlock, looks and the work time at the station's level, then the queue routine.
    void OnEnable() override;
    WaitTimes Patience(const CustomerController& guest) const override;
    engine::Vec3 PlaceOffset(int index) const override;
    // The served guest's send-off, from its completion hook.
    virtual void SendOff(CustomerController& guest);

private:
    engine::Routine Step();
    void Serve();

    bool taking_ = false;  // PlaceOffset answers a newcomer's first place
};

}  // namespace velmora
