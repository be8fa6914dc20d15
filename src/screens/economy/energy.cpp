/*
 * Turns elapsed wall-clock time into hearts and used-up unlimited energy without a timer of its
 * own: the caller passes the current stamp, and it is compared with the one in gameData. The
 * functions that credit or charge write the value and its stamp back together, so the same seconds
 * are not counted twice; the two countdown functions only read.
 */
#include "screens/economy/energy.hpp"

#include <algorithm>
#include <cmath>

#include "data/data_controller.hpp"
#include "engine/log/log.hpp"

namespace velmora::energy {

std::int32_t CatchUpHearts(DataController& data, double nowStamp) {
    if (!data.gameData) {
        return 0;
    }
    const double stamp = data.gameData->heartTimeStamp;
    const std::int32_t hearts = std::clamp(data.gameData->heart, 0, kHeartCap);
    if (stamp > nowStamp) {
        // The clock went back: the period restarts now rather than paying twice later.
        engine::Log::Warn("heart stamp ", stamp, " is later than now (", nowStamp,
                          "): the regeneration restarts now");
        data.SetHeartAndStamp(hearts, nowStamp);
        return 0;
    }
    const double periods = std::floor((nowStamp - stamp) / kPeriodSeconds);
    if (periods < 1) {
        return 0;
    }
    if (hearts >= kHeartCap) {
        // Full: the stamp follows the clock so that a spend from full restarts a whole period.
        data.SetHeartAndStamp(hearts, nowStamp);
        return 0;
    }
    // The minimum is taken in double, so a very long gap is cut to the missing hearts before the
    // cast to 32 bits.
    const auto credited = static_cast<std::int32_t>(std::min<double>(periods, kHeartCap - hearts));
    const std::int32_t after = hearts + credited;
    // From stamp 1000 at now 5000 with 2 hearts, two periods fit: 4 hearts, stamp 4600, and 400
    // seconds kept. With 4 hearts one is credited, the cap is reached and the stamp becomes 5000.
    const double newStamp = after >= kHeartCap ? nowStamp : stamp + credited * kPeriodSeconds;
    data.SetHeartAndStamp(after, newStamp);
    return credited;
}

std::int32_t TickHearts(DataController& data, double nowStamp) {
    if (!data.gameData) {
        return 0;
    }
    const double elapsed = nowStamp - data.gameData->heartTimeStamp;
    if (elapsed < 0 && elapsed >= -kToleratedBackwardSeconds) {
        return 0;
    }
    return CatchUpHearts(data, nowStamp);
}

std::int32_t RunDownUnlimited(DataController& data, double nowStamp) {
    if (!data.gameData) {
        return 0;
    }
    const std::int32_t left = data.gameData->unlimitedHeartDuration;
    const double stamp = data.gameData->unlimitedHeartTimeStamp;
    if (left <= 0) {
        return 0;
    }
    if (stamp > nowStamp) {
        engine::Log::Warn("unlimited energy stamp ", stamp, " is later than now (", nowStamp,
                          "): counted from now");
        data.SetUnlimitedHeartAndStamp(left, nowStamp);
        return 0;
    }
    const double whole = std::floor(nowStamp - stamp);
    if (whole < 1) {
        return 0;
    }
    // With 10 seconds left, stamp 100 and now 103.7, 3 are charged: 7 remain and the stamp becomes
    // 103.
    const auto charged = static_cast<std::int32_t>(std::min<double>(whole, left));
    // The stamp moves by the seconds charged, so the fraction of a second still running counts
    // at the next charge; once the time is used up the stamp is simply now.
    const double newStamp = charged < left ? stamp + charged : nowStamp;
    data.SetUnlimitedHeartAndStamp(left - charged, newStamp);
    return charged;
}

std::int32_t SecondsToNextHeart(const DataController& data, double nowStamp) {
    if (!data.gameData || data.gameData->heart >= kHeartCap) {
        return 0;
    }
    const double elapsed = std::floor(nowStamp - data.gameData->heartTimeStamp);
    // 100.5 seconds into a period gives 1700. A stamp 600 seconds ahead gives 2400, and the clamp
    // stops at 3600.
    const double left =
        std::clamp(kPeriodSeconds - elapsed, 0.0, kPeriodSeconds + kToleratedBackwardSeconds);
    return static_cast<std::int32_t>(left);
}

double SecondsUntilFull(const DataController& data, double nowStamp) {
    if (!data.gameData || data.gameData->heart >= kHeartCap) {
        return 0;
    }
    const std::int32_t missing = kHeartCap - std::max(0, data.gameData->heart);
    const double elapsed = std::max(0.0, nowStamp - data.gameData->heartTimeStamp);
    // Two hearts and 600 elapsed seconds give 3 * 1800 - 600 = 4800; a stamp ahead of now counts
    // as no time elapsed.
    return std::max(0.0, missing * kPeriodSeconds - elapsed);
}

}  // namespace velmora::energy
