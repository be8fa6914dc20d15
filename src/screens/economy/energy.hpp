#pragma once

#include <cstdint>

namespace velmora {

class DataController;

// The energy rules: hearts regenerate one per period of wall-clock time counted from the save's
// heartTimeStamp, up to the cap; unlimited energy runs down by the whole seconds since its stamp.
// Times are stamp seconds (UTC seconds since 2000-01-01, DataController::NowStamp()).
namespace energy {

inline constexpr std::int32_t kHeartCap = 5;
inline constexpr double kPeriodSeconds = 1800;             // one heart
inline constexpr double kToleratedBackwardSeconds = 1800;  // a clock set back further restarts
inline constexpr std::int32_t kRefillGemPrice = 30;        // one heart in the refill panel
inline constexpr std::int32_t kCoinsPerGem = 100;          // the no-coin panel's rate, rounded up

// Credits the whole periods elapsed since heartTimeStamp: n hearts (never above the cap) and the
// stamp moved on by n periods, so the unfinished part of a period is kept; on reaching the cap the
// stamp becomes now. A stamp in the future (a clock set back) is clamped to now and pays nothing.
// Saves when anything changed. Returns the hearts credited.
std::int32_t CatchUpHearts(DataController& data, double nowStamp);

// The currency bar's once-a-second pass over the same rule: a clock set back by up to the
// tolerance leaves the stamp alone (the countdown shows more than a period until it catches up);
// set back further, the period restarts now; otherwise CatchUpHearts. Returns the hearts credited.
std::int32_t TickHearts(DataController& data, double nowStamp);

// Charges unlimited energy the whole seconds elapsed since its stamp (never below 0; a stamp in
// the future is clamped to now). Saves when anything changed. Returns the seconds charged.
std::int32_t RunDownUnlimited(DataController& data, double nowStamp);

// Seconds until the next heart, 0..kPeriodSeconds (a clock set back by less than the tolerance
// may show more; never negative).
std::int32_t SecondsToNextHeart(const DataController& data, double nowStamp);

// Seconds from now until the bar is full, counting the part of the running period already
// elapsed; 0 when full.
double SecondsUntilFull(const DataController& data, double nowStamp);

}  // namespace energy
}  // namespace velmora
