/*
 * Plays a level up to its second chance offer and follows the currency bar's state on the way:
 * empty before and during play, gems during the offer, empty again afterwards. The level's
 * sub-state machine brings the offer, and a link lets a covering panel blank the bar and restore
 * it.
 */
#include <gtest/gtest.h>

#include "core/widgets/currency_bar_link.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "level/game_controller_test.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/level/second_chance_state.hpp"

namespace velmora::testing {
namespace {

using Phase = GameController::Phase;

// The level's currency bar: hidden during play, the gem counter while a second chance is offered.
class LevelGemBarTest : public LevelLoopTest {
protected:
    // Dereferences the instance unchecked, so the test asserts that it exists before the first
    // use.
    CurrencyState& bar() { return *CurrencyState::Instance(eng()); }
    std::string Gems() {
        const engine::Text* text = bar().gemCount.get();
        return text ? text->text : "<missing>";
    }
};

TEST_F(LevelGemBarTest, TheGemCounterShowsOnlyWhileASecondChanceIsOffered) {
    StartLevelWithScreens(MakeLevel(1, 1000, {}));
    save().gem = 70;
    save().tutorialsData.push_back(SecondChanceState::kFreeGivenMark);  // the next one costs
    Frames(1);
    ASSERT_NE(CurrencyState::Instance(eng()), nullptr);
    EXPECT_EQ(bar().ActiveStates(), "Empty");
    engine::GameObject* play =
        screens_.canvas->FindChild("MainStateMachine/TargetState/Window/TargetPlayButton");
    ASSERT_NE(play, nullptr);
    // The play button is pressed through the input router at its centre, so the level starts by
    // the same route as a real tap.
    const engine::Vec2 point = play->GetComponent<engine::RectTransform>()->ScreenRect().center();
    ASSERT_EQ(eng().system<engine::InputRouter>().TapAt(point.x, point.y), engine::TapOutcome::Ui);
    EXPECT_EQ(bar().ActiveStates(), "Empty");  // nothing shows during play
    // Nothing more is tapped; the loop is stepped for at most ten seconds of frames until it waits
    // for the player's answer.
    StepUntil([this] { return loop_->phase() == Phase::AwaitingSecondChance; },
              kFramesPerSecond * 10);
    EXPECT_EQ(SubState(), "SecondChanceState");
    EXPECT_EQ(bar().ActiveStates(), "Gem");
    EXPECT_FALSE(bar().energyPanel->activeSelf());
    // The state is checked at once, but the counter's text is read a frame later.
    Frames(1);
    EXPECT_EQ(Gems(), "70");

    // A panel over the offer hides it and gives it back.
    eng().system<CurrencyBarLink>().ChangeToEmpty();
    EXPECT_EQ(bar().ActiveStates(), "Empty");
    // Relies on the call above having remembered the gem state; the two belong together as a pair.
    eng().system<CurrencyBarLink>().ReturnToPrevious();
    EXPECT_EQ(bar().ActiveStates(), "Gem");

    loop_->subStateMachine->SwitchState("EmptyState");
    EXPECT_EQ(bar().ActiveStates(), "Empty");
    // Only one entry remains, so neither the offer nor the covering panel has left a state behind
    // to pile up over repeated offers.
    EXPECT_EQ(bar().stateQueue().size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
