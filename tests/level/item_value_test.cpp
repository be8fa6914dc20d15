/*
 * Checks what an order picture is worth: the sum of its ingredients' golds at their saved levels,
 * doubled while the DoubleCoin boost is active. The value is asked for in two ways, by id from the
 * factory and from a spawned picture, and both must agree. Saved levels and boosts are set through
 * the fixture, and the expected numbers follow from its two gold lists.
 */
#include "level/item_value.hpp"

#include <map>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "data/boost_type.hpp"
#include "engine/log/log.hpp"
#include "level/item_test.hpp"

namespace velmora::testing {
namespace {

// Levels listed here replace the level 1 that the fixture saves for ingredients 100 and 101.
struct ValueCase {
    const char* name;
    std::vector<std::int32_t> ingredients;
    std::map<int, int> levels;  // item id -> saved level
    int value;                  // without DoubleCoin; twice this with it
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds only the parameter interface, because ItemTest already brings in the GoogleTest base class
// and TestWithParam would bring in a second one.
class ItemValueTest : public ItemTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ItemValueTest, SumsIngredientGoldsAtTheirLevelsAndDoublesWithDoubleCoin) {
    const ValueCase& c = GetParam();
    for (const auto& [id, level] : c.levels) {
        SetLevel(id, level);
    }
    AddTemplates({Item(7, c.ingredients)});
    HotelProduct* picture = products_->SpawnFoodById(7, *level_);
    ASSERT_NE(picture, nullptr);

    EXPECT_EQ(products_->GetFoodReward(7), c.value);
    EXPECT_EQ(picture->GetFoodValue(), c.value);

    // The boosts are set after the picture was spawned, so its value has to be worked out at each
    // call and not fixed at spawn time. DoubleCoin is second in the list, so it must be found at
    // any position.
    levels().boosts = {BoostType::MoveSpeed, BoostType::DoubleCoin};
    EXPECT_EQ(products_->GetFoodReward(7), 2 * c.value);
    EXPECT_EQ(picture->GetFoodValue(), 2 * c.value);
}

// Level n reads entry n - 1: ingredient 100 at level 1 gives 5 and 101 at level 3 gives 6,
// together 11. Level 5 of ingredient 101 would be entry 4 of a three-entry list, so the last one,
// 6, is used. Ingredient 555 is not in the catalogue and adds 0 to the 7 of ingredient 100.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemValueTest,
    ::testing::Values(ValueCase{"TwoIngredients", {100, 101}, {{100, 1}, {101, 3}}, 5 + 6},
                      ValueCase{"LevelPastTheArrayReadsItsLast", {101}, {{101, 5}}, 6},
                      ValueCase{"TopLevel", {100}, {{100, 5}}, 13},
                      ValueCase{"UnknownIngredientAddsNothing", {100, 555}, {{100, 2}}, 7},
                      ValueCase{"NoIngredients", {}, {}, 0}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST_F(ItemTest, OtherBoostsLeaveTheValueAlone) {
    AddTemplates({Item(7, {100})});
    levels().boosts = {BoostType::MoveSpeed, BoostType::WorkSpeed};
    EXPECT_EQ(products_->GetFoodReward(7), 5);
}

TEST_F(ItemTest, RewardOfAnIdWithoutTemplateIsZeroAndLoggedOnce) {
    AddTemplates({Item(7, {100})});
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    EXPECT_EQ(products_->GetFoodReward(8), 0);
    // Asked twice to show that the second miss still returns 0 but logs nothing.
    EXPECT_EQ(products_->GetFoodReward(8), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no order-picture template for item 8"));
}

TEST_F(ItemTest, RewardReadsTheFirstTemplateOfAnId) {
    products_->foodPrefabs = {MakeProductTemplate(Item(7, {100})),
                              MakeProductTemplate(Item(7, {101}))};
    // Raises 101 to a worth of 6, so the expected 5 can only be ingredient 100 at level 1, from
    // the first template.
    SetLevel(101, 3);
    EXPECT_EQ(products_->GetFoodReward(7), 5);
}

}  // namespace
}  // namespace velmora::testing
