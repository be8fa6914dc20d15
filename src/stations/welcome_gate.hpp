#pragma once

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/time/date_time.hpp"
#include "stations/i_pre_check_in_machine.hpp"
#include "stations/queue_station.hpp"

namespace engine {
class Animator;
}

namespace velmora {

class RoundClockController;

// The gate before the reception. Guests with a pre-check-in stop queue in front of it; the clerk's
// work step opens it for timeActiveMax seconds (the gate's level decides both), and while it is
// open every guest reaching the head place passes at once, pays the gate's toll (the coin value
// of itemId at the gate's level, never doubled) and is handed to the check-in line. While it is
// closed the head waits, shows the gate's item and loses patience; a guest out of patience walks
// out of the hotel without paying. A gate that is locked or not in the scene's play sends its
// guests straight to the check-in line.
class WelcomeGate : public QueueStation, public IPreCheckInMachine {
public:
    static constexpr int kPassDelayMs = 1300;         // real ms the passing guest stands still
    static constexpr double kLikeDelaySeconds = 0.1;  // real time before it cheers
    // Patience at the gate after its first phase (the reception desk's work time): seconds.
    static constexpr float kYellowSeconds = 7;
    static constexpr float kRedSeconds = 4;
    static constexpr float kDeskFallbackSeconds = 5;  // first phase when the desk is missing

    int receiptTableId = 0;  // the reception desk's machine id: its work time is the first phase
    engine::Ref<RoundClockController> clock;  // how long the gate stays open
    engine::Ref<engine::Animator> gate;       // the gate's body: "Idle" closed, "Work" open
    float timeLeft = -1;                      // seconds the gate stays open; <= 0: closed
    float timeActiveMax = 0;                  // open time in seconds at the gate's level

    // IPreCheckInMachine
    void TakeCustomer(engine::GameObject& guest) override;

    void Work() override;
    // Opens the gate for its open time; a work step still running ends with it.
    void CompleteWork() override;
    void OnSelect() override;
    const char* KindName() const override { return "WelcomeGate"; }
    StationReport Report() const override;

    bool isOpen() const { return openMicros_ > 0; }
    // The toll a passing guest pays now.
    int Toll() const;
    // Guests let through so far.
    int passedCount() const { return passed_; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void Update() override;

    WaitTimes Patience(const CustomerController& guest) const override;
    void RouteAfterWait(CustomerController& guest) override;
    bool ServeHead(CustomerController& head) override;

private:
    engine::Routine Step();
    engine::Routine Cheer(engine::Ref<CustomerController> guest);
    void LetPass(CustomerController& guest);
    void Close();
    void PlayGate(const char* state);

    engine::Micros openMicros_ = 0;  // game time the gate stays open
    engine::Micros openMaxMicros_ = 0;
    int passed_ = 0;
};

}  // namespace velmora
