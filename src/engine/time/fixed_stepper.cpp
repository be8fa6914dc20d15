#include "engine/time/fixed_stepper.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace engine {

namespace {

// A machine too slow to keep up drops ticks every frame: one log line a second is enough to say so.
constexpr Micros kDropLogInterval = kMicrosPerSecond;

}  // namespace

FixedStepper::FixedStepper(std::int64_t firstTick, int maxTicksPerFrame)
    : next_(firstTick), maxTicks_(std::max(1, maxTicksPerFrame)) {}

int FixedStepper::Advance(Micros measuredMicros) {
    const Micros measured = std::max<Micros>(0, measuredMicros);
    measured_ += measured;
    pending_ += measured;
    int due = 0;
    while (due < maxTicks_ && pending_ >= TickMicros(next_)) {
        pending_ -= TickMicros(next_);
        ++next_;
        ++due;
    }
    const Micros tick = TickMicros(next_);
    if (pending_ >= tick) {
        // Whole ticks beyond the bound are dropped; the part of a tick left over is kept, so the
        // ticks that follow stay on the beat of real time. Dropped ticks never run, so the next
        // tick keeps its index.
        const std::int64_t dropped = pending_ / tick;
        pending_ -= dropped * tick;
        NoteDropped(dropped, dropped * tick);
    }
    return due;
}

void FixedStepper::NoteDropped(std::int64_t ticks, Micros micros) {
    droppedTicks_ += ticks;
    droppedMicros_ += micros;
    unloggedTicks_ += ticks;
    unloggedMicros_ += micros;
    if (loggedOnce_ && measured_ - lastLogAt_ < kDropLogInterval) {
        return;
    }
    Log::Warn("Ticks: the game fell ", unloggedMicros_ / 1000, " ms behind real time; dropped ",
              unloggedTicks_, " ticks instead of running them late");
    loggedOnce_ = true;
    lastLogAt_ = measured_;
    unloggedTicks_ = 0;
    unloggedMicros_ = 0;
}

}  // namespace engine
