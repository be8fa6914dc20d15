/*
 * Reads the platform's clocks, the monotonic one for differences and the system one for UTC.
 */
#include "engine/time/time_source.hpp"

#include <chrono>
#include <ctime>

namespace engine {

Micros SystemTimeSource::MonotonicMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

DateTime SystemTimeSource::UtcNow() const {
    using namespace std::chrono;
    return DateTime(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

Micros SystemTimeSource::LocalOffsetMicros() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form fills our own struct. The offset includes daylight saving in force now,
    // so it can change while running.
    localtime_r(&now, &local);
    return static_cast<Micros>(local.tm_gmtoff) * kMicrosPerSecond;
}

}  // namespace engine
