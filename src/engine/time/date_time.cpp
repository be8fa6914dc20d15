/*
 * Converts between calendar fields and a signed count of microseconds from 1970, and reads and
 * writes ISO 8601 text. DaysFromCivil and CivilFromDays do the calendar arithmetic on whole days;
 * the field getters first split the count into a day and the time within it. That split rounds
 * down, so a reading before 1970 still gets the right date and a time of day that is not negative.
 * ParseIso8601 checks the date and time fields before it passes them to FromCivil, which checks
 * nothing itself.
 */
#include "engine/time/date_time.hpp"

#include <cctype>
#include <cstdio>

namespace engine {
namespace {

constexpr Micros kMicrosPerDay = Micros{86400} * kMicrosPerSecond;

// Rounds down where C++ division rounds towards zero: FloorDiv(-1, 7) is -1, not 0. `b` must not
// be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Takes exactly `digits` decimal digits, with no sign or space, so "7:" fails where two are
// wanted. On failure `pos` and `out` are left as they were.
bool ReadInt(std::string_view text, size_t& pos, size_t digits, int& out) {
    if (pos + digits > text.size()) {
        return false;
    }
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += digits;
    out = value;
    return true;
}

// Days in a month of the proleptic Gregorian calendar, so that a parse can refuse 2030-02-29
// instead of rolling it over into March.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Counts years from March, so that the leap day comes last and does not shift the months after it.
// For 1970-01-01: y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080; 4 * 146097 + 135080 - 719468
// = 0.
std::int64_t DaysFromCivil(int year, int month, int day) {
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = FloorDiv(y, 400);
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (month + 9) % 12;
    // The fraction gives the days before month `mp` of a year that starts in March: 0, 31, 61, 92
    // and so on.
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    std::int64_t era = FloorDiv(z, 146097);
    std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 1460, the leap day that ends the fourth
    // year, gives 1459 / 365 = 3; undivided by the correction it would fall into the next year.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year counted from March, so they belong to the next calendar
    // year.
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

// Fields are summed without a range check, so a large time carries over: hour 24 is midnight of
// the next day.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    Micros micros = DaysFromCivil(year, month, day) * kMicrosPerDay;
    micros += (Micros{hour} * 3600 + Micros{minute} * 60 + second) * kMicrosPerSecond;
    micros += Micros{millisecond} * 1000;
    return DateTime(micros);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // Each length test must stand before its text[pos++], or a text cut short would be read past
    // its end.
    if (!ReadInt(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-' ||
        !ReadInt(text, pos, 2, mo) || pos >= text.size() || text[pos++] != '-' ||
        !ReadInt(text, pos, 2, d)) {
        return std::nullopt;
    }
    // The month is tested first because DaysInMonth uses it as an array index.
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) {
        return std::nullopt;
    }
    Micros offset = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!ReadInt(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' ||
            !ReadInt(text, pos, 2, mi)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadInt(text, pos, 2, s)) {
                return std::nullopt;
            }
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                size_t start = pos;
                int frac = 0;
                int digits = 0;
                while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                    // Digits after the third are skipped, not rounded: ".1239" gives 123 ms. The
                    // loop below pads short fractions, so ".5" gives 500.
                    if (digits < 3) {
                        frac = frac * 10 + (text[pos] - '0');
                        ++digits;
                    }
                    ++pos;
                }
                if (pos == start) {
                    return std::nullopt;
                }
                while (digits < 3) {
                    frac *= 10;
                    ++digits;
                }
                ms = frac;
            }
        }
        // Second 60 is let through for leap seconds; FromCivil carries it, so 23:59:60 becomes
        // 00:00:00 of the next day.
        if (h > 23 || mi > 59 || s > 60) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == 'Z') {
            ++pos;
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            int sign = text[pos] == '+' ? 1 : -1;
            ++pos;
            int oh = 0, om = 0;
            if (!ReadInt(text, pos, 2, oh) || pos >= text.size() || text[pos++] != ':' ||
                !ReadInt(text, pos, 2, om)) {
                return std::nullopt;
            }
            // The offset is subtracted at the end: 12:00+02:00 becomes 10:00 UTC. Without a suffix
            // it stays 0 and the reading is kept as written.
            offset = sign * (Micros{oh} * 3600 + om * 60) * kMicrosPerSecond;
        }
    }
    // Refuses trailing text, including a zone after a bare date, since a suffix is read only after
    // a time.
    if (pos != text.size()) {
        return std::nullopt;
    }
    return DateTime(FromCivil(y, mo, d, h, mi, s, ms).micros() - offset);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(FloorDiv(micros_, kMicrosPerDay), y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(FloorDiv(micros_, kMicrosPerDay), y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(FloorDiv(micros_, kMicrosPerDay), y, m, d);
    return d;
}
int DateTime::Hour() const {
    // One microsecond before 1970 is day -1 with 86399999999 microseconds in it, so the hour is
    // 23.
    return static_cast<int>((micros_ - FloorDiv(micros_, kMicrosPerDay) * kMicrosPerDay) /
                            (Micros{3600} * kMicrosPerSecond));
}
int DateTime::Minute() const {
    Micros inDay = micros_ - FloorDiv(micros_, kMicrosPerDay) * kMicrosPerDay;
    return static_cast<int>((inDay / (Micros{60} * kMicrosPerSecond)) % 60);
}
int DateTime::Second() const {
    Micros inDay = micros_ - FloorDiv(micros_, kMicrosPerDay) * kMicrosPerDay;
    return static_cast<int>((inDay / kMicrosPerSecond) % 60);
}
int DateTime::Millisecond() const {
    Micros inDay = micros_ - FloorDiv(micros_, kMicrosPerDay) * kMicrosPerDay;
    return static_cast<int>((inDay / 1000) % 1000);
}
int DateTime::DayOfWeek() const {
    // The remainder is negative before 1970, hence the + 7; the + 4 puts day 0 on Thursday. Day -1
    // gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    std::int64_t days = FloorDiv(micros_, kMicrosPerDay);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}
int DateTime::DayOfYear() const {
    std::int64_t days = FloorDiv(micros_, kMicrosPerDay);
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1) + 1);
}
DateTime DateTime::Date() const {
    return DateTime(FloorDiv(micros_, kMicrosPerDay) * kMicrosPerDay);
}

// Cuts microseconds down to whole milliseconds and writes no zone suffix, so a round trip through
// ParseIso8601 can lose up to 999 microseconds.
std::string DateTime::ToIso8601() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", Year(), Month(),
                  Day(), Hour(), Minute(), Second(), Millisecond());
    return buffer;
}

}  // namespace engine
