#include "screens/economy/boost_script.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "data/level_data_controller.hpp"
#include "screens/economy/boost_buy_panel.hpp"
#include "screens/economy/boost_test.hpp"

namespace velmora::testing {
namespace {

class BoostScriptTest : public BoostLevelTest {
protected:
    std::vector<BoostType>& chosen() { return LevelDataController::Instance(eng())->boosts; }
    bool Chosen(BoostType type) {
        return std::find(chosen().begin(), chosen().end(), type) != chosen().end();
    }
    static std::string Name(BoostType type) {
        return "Boost_" + std::to_string(static_cast<std::int32_t>(type));
    }
};

// The pause screen's toggles: a boost taken into the level cannot be changed; one chosen while
// paused works at once but is paid only on Continue (once, however often the pause is left), and
// leaving by Close drops it unpaid.
TEST_F(BoostScriptTest, BoostsChosenInPauseAreDroppedOnCloseAndConsumedOnceOnContinue) {
    LoadUnlockedLevel();
    chosen() = {BoostType::MoveSpeed};
    StartPlay();
    stock(BoostType::WorkSpeed) = {static_cast<std::int32_t>(BoostType::WorkSpeed), 2, false};
    const int speedAfterStart = stock(BoostType::MoveSpeed).quantity;
    const auto pauseThenTap = [&](BoostType type) {
        StepUntil([&] { return TapName("PauseButton") == engine::TapOutcome::Ui; }, 60);
        Step();
        ASSERT_EQ(TapName(Name(type)), engine::TapOutcome::Ui);
    };
    const auto leaveBy = [&](const char* button) {
        ASSERT_EQ(TapName(button), engine::TapOutcome::Ui);
        StepSeconds(0.5);
        ASSERT_FALSE(eng().time().frozen());
    };

    pauseThenTap(BoostType::MoveSpeed);  // taken into the level: stays chosen
    EXPECT_TRUE(Chosen(BoostType::MoveSpeed));
    ASSERT_EQ(TapName(Name(BoostType::WorkSpeed)), engine::TapOutcome::Ui);
    EXPECT_TRUE(Chosen(BoostType::WorkSpeed));
    leaveBy("PauseCloseButton");
    EXPECT_FALSE(Chosen(BoostType::WorkSpeed));
    EXPECT_TRUE(Chosen(BoostType::MoveSpeed));
    EXPECT_EQ(stock(BoostType::WorkSpeed).quantity, 2);

    pauseThenTap(BoostType::WorkSpeed);
    EXPECT_EQ(stock(BoostType::WorkSpeed).quantity, 2);  // not before Continue
    leaveBy("PauseContinueButton");
    EXPECT_TRUE(Chosen(BoostType::WorkSpeed));
    EXPECT_EQ(stock(BoostType::WorkSpeed).quantity, 1);
    EXPECT_EQ(stock(BoostType::MoveSpeed).quantity, speedAfterStart);

    // Paused again: both are fixed now, and leaving either way pays nothing more.
    pauseThenTap(BoostType::WorkSpeed);
    EXPECT_TRUE(Chosen(BoostType::WorkSpeed));
    leaveBy("PauseContinueButton");
    pauseThenTap(BoostType::WorkSpeed);
    leaveBy("PauseCloseButton");
    EXPECT_TRUE(Chosen(BoostType::WorkSpeed));
    EXPECT_EQ(stock(BoostType::WorkSpeed).quantity, 1);
}

// Before a level: an owned kind toggles in and out of the choice; an unowned one opens the shop;
// a kind not yet unlocked tells where it unlocks.
TEST_F(BoostScriptTest, TogglesSelectOwnedKindsOpenTheShopForUnownedAndExplainLockedOnes) {
    LoadUnlockedLevel();
    chosen().clear();
    // Levels from 10 on not passed: candy (unlocked at 1_12) is locked again.
    for (LevelState& state : data().gameData->levels) {
        if (state.chapterId == 1 && state.id >= 10) {
            state.level = 0;
        }
    }
    stock(BoostType::Magic).quantity = 0;
    BoostToggles& toggles = BuildBoostToggles(canvas(), false);
    Step();
    ASSERT_FALSE(toggles.Toggle(BoostType::Candy)->isUnlocked());

    TapName(Name(BoostType::DoubleCoin));
    EXPECT_TRUE(Chosen(BoostType::DoubleCoin));
    EXPECT_FALSE(
        toggles.Toggle(BoostType::DoubleCoin)->gameObject().FindChild("Count")->activeSelf());
    TapName(Name(BoostType::DoubleCoin));
    EXPECT_FALSE(Chosen(BoostType::DoubleCoin));
    EXPECT_EQ(eng().scenes().Find("BuyBoostPanel"), nullptr);

    TapName(Name(BoostType::Magic));
    EXPECT_FALSE(Chosen(BoostType::Magic));
    ASSERT_NE(eng().scenes().Find("BuyBoostPanel"), nullptr);
    EXPECT_EQ(eng().scenes().Find("BuyBoostPanel")->GetComponent<BuyBoostPanel>()->boostType(),
              BoostType::Magic);

    TapName(Name(BoostType::Candy));
    EXPECT_FALSE(Chosen(BoostType::Candy));
    EXPECT_NE(toggles.Toggle(BoostType::Candy)->shownMessage().find("Level 12"), std::string::npos)
        << toggles.Toggle(BoostType::Candy)->shownMessage();
}

}  // namespace
}  // namespace velmora::testing
