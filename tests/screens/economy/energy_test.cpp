/*
 * Checks how hearts refill over time and how unlimited hearts run down, using a save and a manual
 * clock that moves only when told to. A heart takes 1800 seconds and the bar holds five. Both
 * timers work from a stamp in the record, so the tests set a stamp, move the clock or backdate the
 * stamp, and compare the credit returned with what the record then holds. The load tests have a
 * fixture of their own because their save must be written before the data boots.
 */
#include "screens/economy/energy.hpp"

#include <gtest/gtest.h>

#include <string>

#include "data/data_test.hpp"
#include "engine/log/log.hpp"

namespace velmora::testing {
namespace {

class EnergyTest : public DataTest {
protected:
    void SetUp() override { BootData(); }
    double now() { return data().NowStamp(); }
    // Hearts as the save holds them, the period started `elapsed` seconds ago.
    void SetHearts(int hearts, double elapsed) {
        record().heart = hearts;
        // A negative elapsed time puts the stamp in the future, which is how the tests imitate a
        // clock that was set back.
        record().heartTimeStamp = now() - elapsed;
    }
};

struct CatchUpCase {
    const char* name;
    int hearts;
    double elapsed;     // seconds since the stamp
    // Hearts held after the catch-up; the expected return value is this minus the starting hearts.
    int heartsAfter;    //
    double stampAfter;  // seconds before now the stamp ends
    int countdown;      // seconds shown until the next heart
};

TEST_F(EnergyTest, CatchUpCreditsWholePeriodsAndKeepsTheRest) {
    // In the first row 75 minutes are 4500 seconds: two whole periods and 900 seconds over. Two
    // hearts become four, the stamp moves to 900 seconds ago and 900 seconds remain. When the bar
    // fills, the remainder is dropped and the stamp becomes now. A bar already full keeps a stamp
    // less than a period old, and its countdown is 0.
    const CatchUpCase cases[] = {
        {"75 min with 2 hearts", 2, 75 * 60, 4, 15 * 60, 15 * 60},
        {"50 min with 3 hearts", 3, 50 * 60, 4, 20 * 60, 10 * 60},
        {"3 h with 0 hearts", 0, 3 * 3600, 5, 0, 0},
        {"3 h with 1 heart", 1, 3 * 3600, 5, 0, 0},
        {"one second short of a period", 4, 1799, 4, 1799, 1},
        {"exactly one period", 4, 1800, 5, 0, 0},
        {"full for hours", 5, 5 * 3600, 5, 0, 0},
        {"full, within a period", 5, 600, 5, 600, 0},
        {"clock set back 10 min", 2, -600, 2, 0, 1800},
        {"clock set back 2 h", 2, -7200, 2, 0, 1800},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetHearts(c.hearts, c.elapsed);
        const int credited = energy::CatchUpHearts(data(), now());
        // The return value counts only hearts that fit: three hours are six periods, but with one
        // heart held the credit is 4.
        EXPECT_EQ(credited, c.heartsAfter - c.hearts);
        EXPECT_EQ(record().heart, c.heartsAfter);
        EXPECT_DOUBLE_EQ(now() - record().heartTimeStamp, c.stampAfter);
        EXPECT_EQ(energy::SecondsToNextHeart(data(), now()), c.countdown);
    }
}

TEST_F(EnergyTest, CatchUpAfterTheClockWentBackLogsAndPaysNothingLater) {
    SetHearts(1, -3600);
    // The capture has to be in place before the call that logs the warning.
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    EXPECT_EQ(energy::CatchUpHearts(data(), now()), 0);
    EXPECT_TRUE(log.Contains("later than now"));
    // The restarted period pays after a whole period from now, not an hour later nor earlier.
    clock().AdvanceSeconds(1799);
    EXPECT_EQ(energy::CatchUpHearts(data(), now()), 0);
    EXPECT_EQ(record().heart, 1);
    clock().AdvanceSeconds(1);
    EXPECT_EQ(energy::CatchUpHearts(data(), now()), 1);
    EXPECT_EQ(record().heart, 2);
}

TEST_F(EnergyTest, RepeatedCatchUpsNeverLoseThePartOfAPeriod) {
    SetHearts(0, 0);
    // Arrivals every 40 minutes: 0:40 one heart, 1:20 two, 2:00 four... never fewer than
    // the whole periods elapsed since the start.
    for (int visit = 1; visit <= 6; ++visit) {
        clock().AdvanceSeconds(40 * 60);
        energy::CatchUpHearts(data(), now());
        // Integer division gives the whole periods since the start: 120 / 30 is 4 on the third
        // visit, and from the fourth on the cap of 5 holds. Restarting the period at each visit
        // would lose ten minutes every time and give only 3 on the third.
        EXPECT_EQ(record().heart, std::min(5, visit * 40 / 30)) << "visit " << visit;
    }
}

TEST_F(EnergyTest, TickToleratesASmallClockSetBackAndRestartsOnALargeOne) {
    // Ten minutes ahead is left alone by the tick, whereas the catch-up restarts the period for
    // the same offset. The countdown then exceeds a period: 1800 + 600 = 2400.
    SetHearts(3, -600);
    const double stamp = record().heartTimeStamp;
    EXPECT_EQ(energy::TickHearts(data(), now()), 0);
    EXPECT_DOUBLE_EQ(record().heartTimeStamp, stamp);
    EXPECT_EQ(energy::SecondsToNextHeart(data(), now()), 2400);  // 40:00

    // One second more than a whole period ahead, so the stamp is pulled back to now and no heart
    // is gained or lost.
    SetHearts(3, -1801);
    EXPECT_EQ(energy::TickHearts(data(), now()), 0);
    EXPECT_DOUBLE_EQ(record().heartTimeStamp, now());
    EXPECT_EQ(energy::SecondsToNextHeart(data(), now()), 1800);
    EXPECT_EQ(record().heart, 3);

    SetHearts(3, 1801);
    EXPECT_EQ(energy::TickHearts(data(), now()), 1);
    EXPECT_EQ(record().heart, 4);
}

TEST_F(EnergyTest, UnlimitedRunsDownByWholeSecondsSinceItsStamp) {
    data().SetUnlimitedHeartDuration(7200);
    const double start = record().unlimitedHeartTimeStamp;
    clock().AdvanceSeconds(90.5);
    // Of the 90.5 seconds, 90 are charged and the stamp moves by exactly 90. The half second stays
    // between stamp and clock, so frequent calls do not lose fractions.
    EXPECT_EQ(energy::RunDownUnlimited(data(), now()), 90);
    EXPECT_EQ(record().unlimitedHeartDuration, 7110);
    EXPECT_DOUBLE_EQ(record().unlimitedHeartTimeStamp, start + 90);
    clock().AdvanceSeconds(0.25);
    EXPECT_EQ(energy::RunDownUnlimited(data(), now()), 0);
    clock().AdvanceSeconds(0.25);
    EXPECT_EQ(energy::RunDownUnlimited(data(), now()), 1);  // the kept half second counts
    EXPECT_EQ(record().unlimitedHeartDuration, 7109);

    clock().AdvanceSeconds(3 * 3600);  // longer than what is left
    // The charge stops at what is left: 10800 seconds have passed but 7109 are returned, and the
    // duration ends at 0 rather than below it.
    EXPECT_EQ(energy::RunDownUnlimited(data(), now()), 7109);
    EXPECT_EQ(record().unlimitedHeartDuration, 0);
    EXPECT_EQ(energy::RunDownUnlimited(data(), now()), 0);
}

TEST_F(EnergyTest, UnlimitedStampInTheFutureChargesNothing) {
    data().SetUnlimitedHeartDuration(600);
    record().unlimitedHeartTimeStamp = now() + 3600;
    EXPECT_EQ(energy::RunDownUnlimited(data(), now()), 0);
    EXPECT_EQ(record().unlimitedHeartDuration, 600);
    // The stamp is brought back to now without a charge. Left an hour ahead, it would keep the
    // unlimited time from running down for that hour; instead the next ten seconds are charged as
    // usual.
    EXPECT_DOUBLE_EQ(record().unlimitedHeartTimeStamp, now());
    clock().AdvanceSeconds(10);
    EXPECT_EQ(energy::RunDownUnlimited(data(), now()), 10);
}

TEST_F(EnergyTest, TimeUntilFullCountsThePeriodAlreadyRunning) {
    SetHearts(2, 600);
    // Three hearts are missing, 5400 seconds in all, less the 600 already run: 4800. A full bar
    // gives 0 however old its stamp is.
    EXPECT_DOUBLE_EQ(energy::SecondsUntilFull(data(), now()), 3 * 1800 - 600);
    SetHearts(5, 600);
    EXPECT_DOUBLE_EQ(energy::SecondsUntilFull(data(), now()), 0);
}

// Has no SetUp of its own that boots the data, so each test can write its save first and call
// BootData itself.
class EnergyLoadTest : public DataTest {};

TEST_F(EnergyLoadTest, OutOfRangeEnergyIsClampedAndLoggedAtLoad) {
    // The manual clock starts in 2026: stamps of 2030 are in the future.
    const double future = 30.0 * 365 * 86400;
    WriteSave(R"({"heart": 9, "heartTimeStamp": )" + std::to_string(future) +
              R"(, "unlimitedHeartDuration": 50, "unlimitedHeartTimeStamp": )" +
              std::to_string(future) + "}");
    // Opened before BootData, as the warnings are logged during the load.
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    BootData();
    EXPECT_EQ(record().heart, 5);
    EXPECT_DOUBLE_EQ(record().heartTimeStamp, data().NowStamp());
    EXPECT_DOUBLE_EQ(record().unlimitedHeartTimeStamp, data().NowStamp());
    EXPECT_TRUE(log.Contains("heartTimeStamp"));
    EXPECT_TRUE(log.Contains("unlimitedHeartTimeStamp"));
}

TEST_F(EnergyLoadTest, NegativeStampsDoNotPayAFullBarAtLoad) {
    WriteSave(R"({"heart": 2, "heartTimeStamp": -500, "unlimitedHeartDuration": 60,)"
              R"( "unlimitedHeartTimeStamp": -1})");
    BootData();
    EXPECT_EQ(record().heart, 2);
    EXPECT_DOUBLE_EQ(record().heartTimeStamp, data().NowStamp());
    EXPECT_DOUBLE_EQ(record().unlimitedHeartTimeStamp, data().NowStamp());
    // With both stamps reset to now, nothing has elapsed. Had the negative stamps been kept, the
    // time since them would have filled the bar and used up the 60 unlimited seconds.
    EXPECT_EQ(energy::CatchUpHearts(data(), data().NowStamp()), 0);
    EXPECT_EQ(energy::RunDownUnlimited(data(), data().NowStamp()), 0);
    EXPECT_EQ(record().unlimitedHeartDuration, 60);
}

}  // namespace
}  // namespace velmora::testing
