#include "engine/time/time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::BeginTick(Micros tickMicros) {
    const Micros delta = std::max<Micros>(0, tickMicros);
    realDelta_ = delta;
    real_ += delta;
    if (freezes_.any()) {
        gameDelta_ = 0;
    } else if (timeScale_ == 1.0f) {
        gameDelta_ = delta;
    } else {
        // Scale in thousandths of a microsecond and carry the remainder, so that a scale such as
        // 0.3 adds up exactly over many ticks.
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
