#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/freeze.hpp"
#include "engine/time/time_source.hpp"

namespace engine {

class GameObject;

// Frame time as the game reads it. The simulation advances in fixed ticks (see fixed_stepper.hpp):
// each tick moves real time by exactly the tick's length and game time by that length times the
// time scale, unless play is frozen. Both are integer microseconds, so repeated small steps never
// drift, and neither depends on how long a frame really took: a recorded session resumes every
// routine on the same tick. Only the wall clocks (UTC, local) read the time source directly.
//
// Freezing is counted: every screen that stops play takes its own hold, and game time runs only
// while none is held. The time scale is for speed-ups and slow motion, not for pausing.
class Time {
public:
    explicit Time(const TimeSource& source) : source_(source) {}

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Stops game time from the next tick on until the hold is released (destroyed). `reason`
    // names the hold in logs and in the driver's answers.
    FreezeHold Freeze(std::string reason) { return freezes_.Take(std::move(reason)); }
    // The same, taken on behalf of a scene object: a hold still held once its owner has gone
    // (destroyed, or its scene unloaded) is named in the log.
    FreezeHold Freeze(std::string reason, const GameObject& owner) {
        return freezes_.Take(std::move(reason), owner);
    }
    // Whether a hold is held now. A tick that begins frozen advances no game time, even if the
    // last hold goes during it.
    bool frozen() const { return freezes_.any(); }
    std::size_t freezeCount() const { return freezes_.count(); }
    std::vector<std::string> freezeReasons() const { return freezes_.reasons(); }

    // Seconds of the current tick, scaled and unscaled.
    double deltaTime() const { return MicrosToSeconds(gameDelta_); }
    double unscaledDeltaTime() const { return MicrosToSeconds(realDelta_); }
    // Seconds since the engine started, scaled and unscaled.
    double time() const { return MicrosToSeconds(game_); }
    double realtimeSinceStartup() const { return MicrosToSeconds(real_); }
    Micros gameMicros() const { return game_; }
    Micros realMicros() const { return real_; }
    Micros gameDeltaMicros() const { return gameDelta_; }
    Micros realDeltaMicros() const { return realDelta_; }
    // Ticks run so far; the index of the tick now running is frameCount() - 1.
    std::int64_t frameCount() const { return frame_; }

    DateTime UtcNow() const { return source_.UtcNow(); }
    DateTime LocalNow() const { return source_.LocalNow(); }
    const TimeSource& source() const { return source_; }

    // Called by the engine at the start of each tick, with the tick's length in microseconds.
    void BeginTick(Micros tickMicros);
    // Called by the engine at the end of each tick: names holds left behind by their owners.
    void EndTick() { freezes_.ReportOrphans(); }

private:
    const TimeSource& source_;
    FreezeHolds freezes_;
    float timeScale_ = 1.0f;
    Micros game_ = 0;
    Micros real_ = 0;
    Micros gameDelta_ = 0;
    Micros realDelta_ = 0;
    Micros scaleRemainder_ = 0;  // sub-microsecond part carried between ticks (in 1/1000 µs)
    std::int64_t frame_ = 0;
};

}  // namespace engine
