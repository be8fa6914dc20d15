#pragma once

#include <memory>

#include "engine/time/date_time.hpp"

namespace engine {

// The one injectable source of every clock reading the game makes.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Monotonic reading in microseconds; only differences matter.
    virtual Micros MonotonicMicros() const = 0;
    virtual DateTime UtcNow() const = 0;
    // Offset of the local wall clock from UTC, in microseconds.
    virtual Micros LocalOffsetMicros() const = 0;
    DateTime LocalNow() const { return DateTime(UtcNow().micros() + LocalOffsetMicros()); }
};

// Reads the machine's steady clock, system clock and time zone.
class SystemTimeSource final : public TimeSource {
public:
    Micros MonotonicMicros() const override;
    DateTime UtcNow() const override;
    Micros LocalOffsetMicros() const override;
};

// A clock moved only by hand: tests and the headless driver. Advancing moves the monotonic reading
// and the wall clock together; SetUtc jumps the wall clock alone (as a player changing the date).
class ManualTimeSource final : public TimeSource {
public:
    explicit ManualTimeSource(DateTime utcStart = DateTime::FromCivil(2026, 1, 1, 9, 0, 0),
                              Micros localOffset = 0)
        : utc_(utcStart), localOffset_(localOffset) {}

    Micros MonotonicMicros() const override { return monotonic_; }
    DateTime UtcNow() const override { return utc_; }
    Micros LocalOffsetMicros() const override { return localOffset_; }

    void Advance(Micros micros) {
        monotonic_ += micros;
        utc_ = DateTime(utc_.micros() + micros);
    }
    void AdvanceSeconds(double seconds) { Advance(SecondsToMicros(seconds)); }
    void SetUtc(DateTime utc) { utc_ = utc; }
    void SetLocalOffset(Micros offset) { localOffset_ = offset; }

private:
    Micros monotonic_ = 0;
    DateTime utc_;
    Micros localOffset_;
};

}  // namespace engine
