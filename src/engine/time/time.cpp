#include "engine/time/time.hpp"

#include <cmath>

namespace engine {

void Time::BeginFrame() {
    Micros now = source_.MonotonicMicros();
    Micros delta = now - lastMonotonic_;
    lastMonotonic_ = now;
    if (delta < 0) {
        delta = 0;
    }
    if (delta > maxDelta_) {
        delta = maxDelta_;
    }
    realDelta_ = delta;
    real_ += delta;
    if (timeScale_ == 1.0f) {
        gameDelta_ = delta;
    } else {
        // Scale in thousandths of a microsecond and carry the remainder, so that a scale such as
        // 0.3 adds up exactly over many frames.
        std::int64_t scaled = static_cast<std::int64_t>(
                                  std::llround(static_cast<double>(delta) * 1000.0 * timeScale_)) +
                              scaleRemainder_;
        gameDelta_ = scaled / 1000;
        scaleRemainder_ = scaled % 1000;
    }
    game_ += gameDelta_;
    ++frame_;
}

}  // namespace engine
