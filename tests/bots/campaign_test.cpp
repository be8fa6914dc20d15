#include "bots/campaign.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/run_velmora.hpp"
#include "core/booted_game.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "screens/level/play_panel_state.hpp"

namespace velmora::testing {
namespace {

constexpr int kWins = 7;
// The first level that costs a heart; its first attempts are thrown away by the idle bot until
// the energy bar is empty.
constexpr std::pair<int, int> kLostLevel{1, kDirectPlayLevels + 1};
constexpr int kThrownAttempts = DataController::kMaxHearts;

// A campaign from a fresh save over hotel 1's first levels, played through the lobby by taps,
// with the save it leaves read back by a game of its own.
class CampaignTest : public BootedGameTest {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempDir>();
        CampaignOptions options;
        options.seed = 1;
        options.dataDir = folder_->path() / "save";
        options.stopAfterWins = kWins;
        options.idleAttempts[kLostLevel] = kThrownAttempts;
        report_ = std::make_unique<CampaignReport>(PlayCampaign(options));
    }
    static void TearDownTestSuite() {
        report_.reset();
        folder_.reset();
    }
    const CampaignReport& report() { return *report_; }

    // Boots a game on the campaign's save.
    void OpenCampaignSave() {
        game_ = std::make_unique<Game>(TestOptions(folder_->path() / "save"));
        BootToSplash();
    }

    static std::unique_ptr<TempDir> folder_;
    static std::unique_ptr<CampaignReport> report_;
};

std::unique_ptr<TempDir> CampaignTest::folder_;
std::unique_ptr<CampaignReport> CampaignTest::report_;

TEST_F(CampaignTest, WinsTheFirstLevelsInOrderAndLeavesThemCompletedInItsSave) {
    ASSERT_TRUE(report().stuck.empty()) << report().stuck;
    EXPECT_FALSE(report().finished);
    EXPECT_EQ(report().wins, kWins);
    ASSERT_EQ(report().levels.size(), static_cast<std::size_t>(kWins));
    for (int id = 1; id <= kWins; ++id) {
        const CampaignLevel& level = report().levels[static_cast<std::size_t>(id - 1)];
        EXPECT_EQ(level.hotel, 1);
        EXPECT_EQ(level.level, id);
        EXPECT_EQ(level.wins, 1);
        // The win's coins reached the save by the lobby's settle.
        EXPECT_GT(level.coinGain, 0) << "level 1_" << id;
        EXPECT_GE(level.coinsAfter, level.coinsBefore + level.coinGain) << "level 1_" << id;
    }

    OpenCampaignSave();
    const LevelDataController& levels = *LevelDataController::Instance(eng());
    for (int id = 1; id <= kWins; ++id) {
        EXPECT_TRUE(levels.IsCompleted(1, id)) << "level 1_" << id;
    }
    EXPECT_FALSE(levels.IsCompleted(1, kWins + 1)) << "stopped after its wins";
    DataController& data = *DataController::Instance(eng());
    EXPECT_EQ(data.Coin(), report().finalCoins);
    EXPECT_EQ(data.Heart(), report().finalHearts);
}

TEST_F(CampaignTest, BuysUpgradesWithItsCoinsThroughTheUpgradeScreen) {
    ASSERT_FALSE(report().upgrades.empty());
    long long spent = 0;
    for (const CampaignUpgrade& upgrade : report().upgrades) {
        EXPECT_LE(upgrade.price, upgrade.coinsBefore) << "item " << upgrade.item;
        spent += upgrade.price;
    }
    EXPECT_EQ(report().coinsSpent, spent);
    EXPECT_GT(report().upgradeWaits, 0) << "it came back later for them";
    // A recommended upgrade for the next level was bought.
    EXPECT_TRUE(std::any_of(report().upgrades.begin(), report().upgrades.end(),
                            [](const CampaignUpgrade& u) { return u.recommended; }));
    // Nothing is bought before the first level has been won and paid.
    EXPECT_GE(report().upgrades.front().level, 2);

    OpenCampaignSave();
    DataController& data = *DataController::Instance(eng());
    for (const CampaignUpgrade& upgrade : report().upgrades) {
        EXPECT_GE(data.GetItemLevel(upgrade.item), upgrade.toLevel) << "item " << upgrade.item;
        EXPECT_EQ(data.GetItemLevel(upgrade.item), report().finalItemLevels.at(upgrade.item));
    }
    // The levels record the upgrades held when each was first started.
    const CampaignLevel* last = report().Find(1, kWins);
    const CampaignLevel* first = report().Find(1, 1);
    ASSERT_TRUE(last && first);
    const CampaignUpgrade& bought = report().upgrades.front();
    EXPECT_EQ(first->itemLevels.at(bought.item), 1);
    EXPECT_GE(last->itemLevels.at(bought.item), bought.toLevel);
}

TEST_F(CampaignTest, RetriesALostLevelSpendingHeartsAndWaitsForOneWhenNoneIsLeft) {
    const CampaignLevel* lost = report().Find(kLostLevel.first, kLostLevel.second);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->losses, kThrownAttempts);
    EXPECT_EQ(lost->attempts, kThrownAttempts + 1);
    EXPECT_EQ(lost->wins, 1);

    std::vector<CampaignAttempt> atLost;
    for (const CampaignAttempt& a : report().attempts) {
        // The first levels are free; from then on each start spends a heart.
        if (a.level <= kDirectPlayLevels) {
            EXPECT_EQ(a.hearts, DataController::kMaxHearts) << "level 1_" << a.level;
        }
        if (a.hotel == kLostLevel.first && a.level == kLostLevel.second) {
            atLost.push_back(a);
        }
    }
    ASSERT_EQ(atLost.size(), static_cast<std::size_t>(kThrownAttempts + 1));
    // Each lost start kept the heart it cost, so the bar ran empty one heart a start; only then
    // did the player wait, for one heart, and the planner won with it.
    for (int i = 0; i < kThrownAttempts; ++i) {
        const CampaignAttempt& a = atLost[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.policy, BotPolicyKind::Idle);
        EXPECT_FALSE(a.won);
        EXPECT_EQ(a.hearts, DataController::kMaxHearts - 1 - i) << "attempt " << i + 1;
        EXPECT_EQ(a.energyWaits, 0) << "attempt " << i + 1;
    }
    const CampaignAttempt& retry = atLost.back();
    EXPECT_EQ(retry.policy, BotPolicyKind::Planner);
    EXPECT_TRUE(retry.won);
    EXPECT_EQ(retry.energyWaits, 1);
    EXPECT_EQ(retry.hearts, 0) << "the grown heart was spent on it";
    EXPECT_EQ(report().energyWaits, 1);
    // The win gave the spent heart back: the next level started with one to spend.
    const auto after =
        std::find_if(report().attempts.begin(), report().attempts.end(),
                     [](const CampaignAttempt& a) { return a.level == kLostLevel.second + 1; });
    ASSERT_NE(after, report().attempts.end());
    EXPECT_EQ(after->hearts, 0);
}

TEST(CampaignSeedTest, TheSameSeedPlaysTheSameCampaign) {
    CampaignOptions options;
    options.seed = 3;
    options.stopAfterWins = kDirectPlayLevels;
    const CampaignReport first = PlayCampaign(options);
    const CampaignReport second = PlayCampaign(options);
    ASSERT_TRUE(first.stuck.empty()) << first.stuck;
    EXPECT_EQ(first.wins, kDirectPlayLevels);
    EXPECT_GT(first.frames, 0);
    EXPECT_EQ(CampaignReportJson(first), CampaignReportJson(second));
}

TEST(CampaignStuckTest, APlayerWhoNeverWinsIsReportedStuckAfterItsAttempts) {
    CampaignOptions options;
    options.policy = BotPolicyKind::Idle;
    options.maxAttemptsPerLevel = 3;
    const CampaignReport report = PlayCampaign(options);
    EXPECT_FALSE(report.finished);
    EXPECT_EQ(report.wins, 0);
    ASSERT_EQ(report.attempts.size(), 3u) << "it stops, never retrying for ever";
    EXPECT_EQ(report.losses, 3);
    ASSERT_EQ(report.levels.size(), 1u);
    EXPECT_EQ(report.levels[0].level, 1);
    EXPECT_NE(report.stuck.find("level 1_1 was lost 3 times"), std::string::npos) << report.stuck;
}

// `velmora bot --campaign` leaves the save it played in the folder given, prints its report, and
// never plays over a save that is there already.
TEST(CampaignCommandTest, LeavesItsSaveInTheFolderAndRefusesOneThatHoldsASave) {
    TempDir dir;
    const std::filesystem::path save = dir.path() / "campaign";
    const std::string command = "bot --campaign --wins 2 --json --data-dir " + Quoted(save);
    const RunResult played = RunVelmora(command, "", dir.path());
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    const auto report = nlohmann::json::parse(played.out);
    EXPECT_TRUE(report["stuck"].is_null());
    EXPECT_FALSE(report["finished"].get<bool>());
    EXPECT_EQ(report["wins"].get<int>(), 2);
    ASSERT_EQ(report["levels"].size(), 2u);
    EXPECT_EQ(report["levels"][0]["level"], "1_1");
    EXPECT_EQ(report["levels"][1]["level"], "1_2");
    ASSERT_TRUE(std::filesystem::exists(save));
    EXPECT_FALSE(std::filesystem::is_empty(save));

    const RunResult again = RunVelmora(command, "", dir.path());
    EXPECT_EQ(again.status, 1);
    const auto refused = nlohmann::json::parse(again.out);
    EXPECT_EQ(refused["wins"].get<int>(), 0);
    EXPECT_NE(refused["stuck"].get<std::string>().find("not empty"), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
