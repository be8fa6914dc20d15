#pragma once

#include <cstdint>

#include "engine/time/time_source.hpp"

namespace engine {

// Frame time as the game reads it. Game time advances by real time multiplied by the time scale;
// real time ignores the scale. Both are kept in integer microseconds so that repeated small steps
// never drift.
class Time {
public:
    explicit Time(const TimeSource& source)
        : source_(source), lastMonotonic_(source.MonotonicMicros()) {}

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Seconds of the current frame, scaled and unscaled.
    double deltaTime() const { return MicrosToSeconds(gameDelta_); }
    double unscaledDeltaTime() const { return MicrosToSeconds(realDelta_); }
    // Seconds since the engine started, scaled and unscaled.
    double time() const { return MicrosToSeconds(game_); }
    double realtimeSinceStartup() const { return MicrosToSeconds(real_); }
    Micros gameMicros() const { return game_; }
    Micros realMicros() const { return real_; }
    Micros gameDeltaMicros() const { return gameDelta_; }
    Micros realDeltaMicros() const { return realDelta_; }
    std::int64_t frameCount() const { return frame_; }

    DateTime UtcNow() const { return source_.UtcNow(); }
    DateTime LocalNow() const { return source_.LocalNow(); }
    const TimeSource& source() const { return source_; }

    // Longest real step a single frame may take (a stall is not replayed as one huge step).
    void SetMaxDeltaMicros(Micros max) { maxDelta_ = max; }

    // Called by the engine at the start of each frame.
    void BeginFrame();

private:
    const TimeSource& source_;
    float timeScale_ = 1.0f;
    Micros lastMonotonic_;
    Micros game_ = 0;
    Micros real_ = 0;
    Micros gameDelta_ = 0;
    Micros realDelta_ = 0;
    Micros maxDelta_ = 250'000;
    Micros scaleRemainder_ = 0;  // sub-microsecond part carried between frames (in 1/1000 µs)
    std::int64_t frame_ = 0;
};

}  // namespace engine
