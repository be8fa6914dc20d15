#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Micros = std::int64_t;
constexpr Micros kMicrosPerSecond = 1'000'000;

inline constexpr Micros SecondsToMicros(double seconds) {
    return static_cast<Micros>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}
inline constexpr double MicrosToSeconds(Micros micros) {
    return static_cast<double>(micros) / 1e6;
}

// A calendar reading, counted in microseconds from 1970-01-01 00:00:00 of its own zone. UTC and
// local readings use the same type; which one a value is depends on the clock that produced it.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(Micros sinceEpoch) : micros_(sinceEpoch) {}

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);
    // Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fff]]" with an optional "Z" or "+HH:MM" suffix
    // (an offset is applied so that the result is UTC).
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    constexpr Micros micros() const { return micros_; }
    double SecondsSinceEpoch() const { return MicrosToSeconds(micros_); }

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday
    int DayOfYear() const;  // 1..366
    DateTime Date() const;  // midnight of the same day

    DateTime AddSeconds(double seconds) const {
        return DateTime(micros_ + SecondsToMicros(seconds));
    }
    DateTime AddDays(int days) const {
        return DateTime(micros_ + Micros{days} * 86400 * kMicrosPerSecond);
    }
    std::string ToIso8601() const;  // "YYYY-MM-DDTHH:MM:SS.mmm"

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    Micros micros_ = 0;
};

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace engine
