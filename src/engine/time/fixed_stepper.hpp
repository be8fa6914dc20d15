#pragma once

#include <cstdint>

#include "engine/time/date_time.hpp"

namespace engine {

// The simulation advances in fixed ticks, 60 to the second.
constexpr int kTicksPerSecond = 60;

// Length of tick `tickIndex` in microseconds: tick k ends at exactly k/60 s after the first began
// (rounded to the microsecond), so that 60 ticks are one second and the sum never drifts.
constexpr Micros TickMicros(std::int64_t tickIndex) {
    return (tickIndex + 1) * kMicrosPerSecond / kTicksPerSecond -
           tickIndex * kMicrosPerSecond / kTicksPerSecond;
}

// Turns measured real time into whole fixed ticks. Each drawn frame feeds the real time that
// passed since the last one; the stepper answers how many ticks are due now and keeps what is
// left of a tick for the next frame. At most `maxTicksPerFrame` run per frame: after a stall the
// surplus whole ticks are dropped (and logged, at most once a second) rather than run in a burst
// that would stall the next frame too, and never as one long step.
class FixedStepper {
public:
    static constexpr int kDefaultMaxTicksPerFrame = 5;

    // `firstTick` is the index of the next tick the simulation will run (its length follows
    // TickMicros).
    explicit FixedStepper(std::int64_t firstTick = 0,
                          int maxTicksPerFrame = kDefaultMaxTicksPerFrame);

    // Adds `measuredMicros` of real time (a negative reading counts as none) and returns how many
    // ticks to run now.
    int Advance(Micros measuredMicros);

    // Real time carried towards the next tick, in microseconds (less than one tick).
    Micros pendingMicros() const { return pending_; }
    // Real time still needed before the next tick is due, in microseconds.
    Micros microsUntilNextTick() const { return TickMicros(next_) - pending_; }
    // Index of the next tick to be granted.
    std::int64_t nextTick() const { return next_; }
    int maxTicksPerFrame() const { return maxTicks_; }
    // Ticks dropped after stalls since the stepper began, and their real time in microseconds.
    std::int64_t droppedTicks() const { return droppedTicks_; }
    Micros droppedMicros() const { return droppedMicros_; }

private:
    void NoteDropped(std::int64_t ticks, Micros micros);

    std::int64_t next_;
    int maxTicks_;
    Micros pending_ = 0;
    std::int64_t droppedTicks_ = 0;
    Micros droppedMicros_ = 0;
    // Measured real time since the stepper began and when the last drop was logged, in
    // microseconds; drops between log lines are summed into the next line.
    Micros measured_ = 0;
    Micros lastLogAt_ = 0;
    bool loggedOnce_ = false;
    std::int64_t unloggedTicks_ = 0;
    Micros unloggedMicros_ = 0;
};

}  // namespace engine
