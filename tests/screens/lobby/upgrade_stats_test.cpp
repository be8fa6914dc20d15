/*
 * Checks how a stat's values per level turn into a comparison row with two bars, and which rows a
 * machine gets. The bar test is a plain table run through FillStatPanel and needs no running game.
 * The row tests boot the game, load one small hotel into the data controller and then ask
 * StatRowsFor about its machines by id.
 */
#include "screens/lobby/upgrade_stats.hpp"

#include <string>
#include <vector>

#include "core/booted_game.hpp"
#include "data/hotel_data_controller.hpp"

namespace velmora::testing {
namespace {

constexpr float kBar = 200;  // canvas units of a full bar

struct BarCase {
    const char* what;
    // One value per level, starting at level 1: level 2 of {10, 9, 8, 7, 6} reads 9 and compares
    // it with 8.
    std::vector<float> values;
    int level;
    StatRowView view;
};

TEST(UpgradeStatsTest, StatRowsCompareThisLevelWithTheNext) {
    // Widths are shares of the largest value in the list. Falling at level 2 has 9 now, 8 next and
    // 10 as the largest, so the current bar gets 200 * 8 / 10 = 160 and the upgrade bar 180.
    // Rising at level 1 keeps its order: 200 * 2 / 4 = 100 and 150.
    const std::vector<BarCase> cases{
        // A work time that falls with upgrades: the bars swap and the upgrade bar is mirrored.
        {"falling", {10, 9, 8, 7, 6}, 2, {"9", "8", kBar * 8 / 10, kBar * 9 / 10, true}},
        {"rising", {2, 3, 3, 4, 4}, 1, {"2", "3", kBar * 2 / 4, kBar * 3 / 4, false}},
        {"fractional", {6, 5.4f, 4.8f, 4.2f, 3.6f}, 1, {"6", "5.4", kBar * 5.4f / 6, kBar, true}},
        // At the last value there is nothing to compare with.
        {"top of a rising stat", {5, 6, 8, 9, 10}, 5, {"10", "", kBar, 0, false}},
        {"top of a falling stat", {10, 9, 8, 7, 6}, 5, {"6", "", kBar * 6 / 10, 0, false}},
    };
    for (const BarCase& c : cases) {
        // The checks below don't stop the loop, so a failure needs the case name to be traced to
        // its row.
        SCOPED_TRACE(c.what);
        const StatRowView view = FillStatPanel(c.values, c.level, 5, kBar);
        EXPECT_EQ(view.currentValue, c.view.currentValue);
        EXPECT_EQ(view.upgradeValue, c.view.upgradeValue);
        EXPECT_FLOAT_EQ(view.currentBarWidth, c.view.currentBarWidth);
        EXPECT_FLOAT_EQ(view.upgradeBarWidth, c.view.upgradeBarWidth);
        EXPECT_EQ(view.mirrored, c.view.mirrored);
    }
}

class StatRowsTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootToSplash();
        HotelData hotel;
        hotel.id = 9;
        MachineData oven;
        oven.id = 9800;
        oven.count = {1, 1, 2, 2, 3};
        oven.workTimes = {10, 9, 8, 7, 6};
        oven.activeTimes = {0, 0, 0, 0, 0};
        MachineData desk;
        desk.id = 9801;
        // A negative count goes with a machine that is expected to show no slot row.
        desk.count = {-2, -2, -2, -2, -2};
        desk.workTimes = {9, 10.5f, 12, 13.5f, 15};
        MachineData fire;
        fire.id = 9802;
        fire.count = {1, 1, 1, 1, 1};
        fire.workTimes = {2, 1.8f, 1.6f, 1.4f, 1.2f};
        fire.activeTimes = {12, 14, 16, 18, 20};
        IngredientData warmth;
        warmth.id = 9400;
        warmth.golds = {9, 11, 13, 15, 17};
        hotel.machines = {oven, desk, fire};
        hotel.ingredients = {warmth};
        HotelDataController::Instance(eng())->SetHotels({hotel});
    }
    // Keeps the row order, so the tests below check the order of the labels as well as their
    // presence.
    std::vector<std::string> Labels(int id, std::vector<std::int32_t> links = {},
                                    std::vector<IdType> types = {}) {
        std::vector<std::string> labels;
        for (const StatRowSpec& row : StatRowsFor(*HotelDataController::Instance(eng()), id,
                                                  IdType::Machine, links, types, 5)) {
            labels.push_back(row.english);
        }
        return labels;
    }
};

TEST_F(StatRowsTest, AMachineShowsItsSlotsFirstThenItsWorkTime) {
    const std::vector<StatRowSpec> rows =
        StatRowsFor(*HotelDataController::Instance(eng()), 9800, IdType::Machine, {}, {}, 5);
    // Must stop the test on a wrong size, since rows[0] and rows[1] would read past the end.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (StatRowSpec{"slot", "Slot", StatType::Slot, {1, 1, 2, 2, 3}}));
    EXPECT_EQ(rows[1],
              (StatRowSpec{"work_time", "Work time", StatType::ProductionTime, {10, 9, 8, 7, 6}}));
}

TEST_F(StatRowsTest, TheDeskGivesPatienceAndAStationItsActiveTimeAndLinkedPrice) {
    EXPECT_EQ(Labels(9801), (std::vector<std::string>{"Bonus wait time"}));
    EXPECT_EQ(Labels(9802, {9400}, {IdType::Ingredient}),
              (std::vector<std::string>{"Active Time", "Work time", "Cost"}));
    // A linked machine adds no price row.
    EXPECT_EQ(Labels(9802, {9800}, {IdType::Machine}),
              (std::vector<std::string>{"Active Time", "Work time"}));
}

}  // namespace
}  // namespace velmora::testing
