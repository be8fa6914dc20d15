#include "screens/economy/daily_reward.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/queue_popup_controller.hpp"
#include "data/level_state.hpp"
#include "engine/time/date_time.hpp"
#include "engine/time/time_source.hpp"
#include "screens/economy/reward_test.hpp"

namespace velmora::testing {
namespace {

constexpr const char* kRewardClaim = "States/RewardState/Buttons/ClaimButton";

class DailyRewardTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        SetDate(2026, 3, 10);
        PassFirstLevels(10);
        bundles_ = DailyRewardController::LoadBundles(eng());
        ASSERT_EQ(bundles_.size(), 7u);
    }
    // Noon of that local date, with the local clock two hours ahead of UTC.
    void SetDate(int year, int month, int day) {
        auto& clock = *eng().manualClock();
        clock.SetLocalOffset(2 * 3600 * engine::kMicrosPerSecond);
        clock.SetUtc(engine::DateTime::FromCivil(year, month, day, 10));
    }
    void PassFirstLevels(int count) {
        for (LevelState& state : data().gameData->levels) {
            if (state.chapterId == 1 && state.id <= count) {
                state.level = 1;
            }
        }
    }
    int Setting(const char* key) { return eng().settings().GetInt(key, -1); }
    // Queues the daily panel and steps until the queue shows it.
    DailyRewardController& OpenDaily() {
        engine::Ref<DailyRewardController> daily(DailyRewardController::Spawn(eng()));
        StepUntil([&] { return daily && daily->gameObject().activeInHierarchy(); }, 5 * 60);
        return *daily;
    }
    // Claims the shown daily panel and its bundle through taps; returns the gems and coins gained.
    std::pair<int, int> ClaimDay(DailyRewardController& daily) {
        const int gems = data().Gem();
        const int coins = data().Coin();
        engine::Ref<DailyRewardController> held(daily);
        EXPECT_EQ(TapAtObject(*daily.gameObject().FindChild("Window/ClaimButton")),
                  engine::TapOutcome::Ui);
        Frames(1);
        EXPECT_EQ(panel(), nullptr);  // the panel goes first, a quarter second of real time
        UntilRewardsShow();
        EXPECT_TRUE(held);  // the daily panel waits for the bundle's panel
        EXPECT_EQ(TapAtObject(kRewardClaim), engine::TapOutcome::Ui);
        Frames(2);
        EXPECT_FALSE(held);
        EXPECT_EQ(panel(), nullptr);
        return {data().Gem() - gems, data().Coin() - coins};
    }

    std::vector<Pack> bundles_;
};

TEST_F(DailyRewardTest, OpensAfterTheTenthLevelOnceALocalDay) {
    struct Case {
        int passed;
        int lastDay;  // -2: never written
        bool opens;
    };
    const int today = engine::DateTime::FromCivil(2026, 3, 10).DayOfYear();
    const Case cases[] = {
        {9, -2, false}, {10, -2, true}, {10, today, false}, {10, today - 1, true}, {10, 200, true},
    };
    for (const Case& c : cases) {
        for (LevelState& state : data().gameData->levels) {
            if (state.chapterId == 1) {
                state.level = state.id <= c.passed ? 1 : 0;
            }
        }
        if (c.lastDay == -2) {
            eng().settings().DeleteKey(DailyRewardController::kLastDayKey);
        } else {
            eng().settings().SetInt(DailyRewardController::kLastDayKey, c.lastDay);
        }
        EXPECT_EQ(DailyRewardController::ShouldOpenDailyReward(eng()), c.opens)
            << c.passed << " passed, last day " << c.lastDay;
    }
}

// The first opening counts yesterday as claimed and offers day 1; its claim stores the next day
// and today, and pays day 1's bundle through the reward panel.
TEST_F(DailyRewardTest, TheFirstOpeningOffersTheFirstDay) {
    const int today = DailyRewardController::Today(eng());
    EXPECT_EQ(Setting(DailyRewardController::kLastDayKey), -1);
    DailyRewardController& daily = OpenDaily();
    EXPECT_EQ(Setting(DailyRewardController::kLastDayKey), today - 1);
    const auto& cells = daily.elements();
    EXPECT_TRUE(cells[0]->highlighted());
    for (int day = 0; day < 7; ++day) {
        EXPECT_FALSE(cells[static_cast<std::size_t>(day)]->ticked()) << day;
        EXPECT_EQ(cells[static_cast<std::size_t>(day)]->highlighted(), day == 0) << day;
    }
    EXPECT_EQ(cells[0]->ShownContents(), std::vector<std::string>{"x300"});
    EXPECT_EQ(cells[6]->ShownContents(),
              (std::vector<std::string>{"x20", "x1500", "60m", "x1", "x1"}));
    const auto [gems, coins] = ClaimDay(daily);
    EXPECT_EQ(gems, bundles_[0].gem);
    EXPECT_EQ(coins, bundles_[0].coin);
    EXPECT_EQ(Setting(DailyRewardController::kProgressKey), 1);
    EXPECT_EQ(Setting(DailyRewardController::kLastDayKey), today);
    EXPECT_FALSE(DailyRewardController::ShouldOpenDailyReward(eng()));
    EXPECT_EQ(QueuePopupController::Instance(eng())->queueCount(), 0u);
}

// A week with a missed day: each day pays its own bundle and ticks the days before it; the missed
// day does not set the week back, and after the seventh the cycle starts again at day 1.
TEST_F(DailyRewardTest, TheSevenDaysPayInTurnAndAMissedDayDoesNotResetTheCycle) {
    int date = 10;
    for (int claim = 0; claim < 8; ++claim) {
        const int day = claim % 7;
        SetDate(2026, 3, date);
        ASSERT_TRUE(DailyRewardController::ShouldOpenDailyReward(eng())) << claim;
        DailyRewardController& daily = OpenDaily();
        for (int cell = 0; cell < 7; ++cell) {
            const auto& element = *daily.elements()[static_cast<std::size_t>(cell)];
            EXPECT_EQ(element.ticked(), cell < day) << claim << " cell " << cell;
            EXPECT_EQ(element.highlighted(), cell == day) << claim << " cell " << cell;
        }
        const auto [gems, coins] = ClaimDay(daily);
        EXPECT_EQ(gems, bundles_[static_cast<std::size_t>(day)].gem) << claim;
        EXPECT_EQ(coins, bundles_[static_cast<std::size_t>(day)].coin) << claim;
        EXPECT_EQ(Setting(DailyRewardController::kProgressKey), (day + 1) % 7);
        EXPECT_FALSE(DailyRewardController::ShouldOpenDailyReward(eng()));
        date += claim == 2 ? 2 : 1;  // the fourth day is played two days after the third
    }
}

// A claim pressed twice, or on a second panel the same day, pays nothing more.
TEST_F(DailyRewardTest, ASecondClaimTheSameDayDoesNothing) {
    DailyRewardController& daily = OpenDaily();
    engine::GameObject& claim = *daily.gameObject().FindChild("Window/ClaimButton");
    ASSERT_EQ(TapAtObject(claim), engine::TapOutcome::Ui);
    EXPECT_EQ(TapAtObject(claim), engine::TapOutcome::Ui);
    UntilRewardsShow();
    ASSERT_EQ(TapAtObject(kRewardClaim), engine::TapOutcome::Ui);
    Frames(2);
    EXPECT_EQ(Setting(DailyRewardController::kProgressKey), 1);

    const int coins = data().Coin();
    const int gems = data().Gem();
    DailyRewardController& again = OpenDaily();
    ASSERT_EQ(TapAtObject(*again.gameObject().FindChild("Window/ClaimButton")),
              engine::TapOutcome::Ui);
    Seconds(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(again.claimed());
    EXPECT_EQ(Setting(DailyRewardController::kProgressKey), 1);
    EXPECT_EQ(data().Coin(), coins);
    EXPECT_EQ(data().Gem(), gems);
}

// Only the day of the year counts: a claim on 31 December leaves 1 January open.
TEST_F(DailyRewardTest, AClaimOnTheLastDayOfTheYearLeavesTheFirstOfTheNextOpen) {
    SetDate(2026, 12, 31);
    ClaimDay(OpenDaily());
    EXPECT_EQ(Setting(DailyRewardController::kLastDayKey), 365);
    EXPECT_FALSE(DailyRewardController::ShouldOpenDailyReward(eng()));
    SetDate(2027, 1, 1);
    EXPECT_TRUE(DailyRewardController::ShouldOpenDailyReward(eng()));
    const auto [gems, coins] = ClaimDay(OpenDaily());
    EXPECT_EQ(gems, bundles_[1].gem);
    EXPECT_EQ(coins, bundles_[1].coin);
    EXPECT_EQ(Setting(DailyRewardController::kLastDayKey), 1);
}

// A wall clock set back to before the last claim offers nothing until it has passed that date.
TEST_F(DailyRewardTest, AClockSetBackBeforeTheLastClaimOffersNothing) {
    SetDate(2026, 3, 10);
    ClaimDay(OpenDaily());
    const int coins = data().Coin();
    SetDate(2026, 3, 9);
    EXPECT_FALSE(DailyRewardController::ShouldOpenDailyReward(eng()));
    DailyRewardController& daily = OpenDaily();
    ASSERT_EQ(TapAtObject(*daily.gameObject().FindChild("Window/ClaimButton")),
              engine::TapOutcome::Ui);
    Seconds(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(Setting(DailyRewardController::kProgressKey), 1);
    EXPECT_EQ(data().Coin(), coins);
    eng().Destroy(&daily.gameObject());
    Frames(1);
    SetDate(2026, 3, 11);
    EXPECT_TRUE(DailyRewardController::ShouldOpenDailyReward(eng()));
    const auto [gems, gained] = ClaimDay(OpenDaily());
    EXPECT_EQ(gems, bundles_[1].gem);
    EXPECT_EQ(gained, bundles_[1].coin);
}

// The bundle's panel gone without its claim (its scene unloaded under it) still pays, and takes
// the daily panel with it, so the pop-up queue moves on.
TEST_F(DailyRewardTest, TheBundlePanelGoneUnclaimedStillPaysAndReleasesTheQueue) {
    const int coins = data().Coin();
    engine::Ref<DailyRewardController> daily(OpenDaily());
    ASSERT_EQ(TapAtObject(*daily->gameObject().FindChild("Window/ClaimButton")),
              engine::TapOutcome::Ui);
    UntilRewardsShow();
    eng().Destroy(&panel()->gameObject());
    Frames(1);
    EXPECT_EQ(data().Coin(), coins + bundles_[0].coin);
    Frames(2);
    EXPECT_FALSE(daily);
    EXPECT_EQ(QueuePopupController::Instance(eng())->queueCount(), 0u);
}

}  // namespace
}  // namespace velmora::testing
