/*
 * Checks a machine that brews a batch of three cups by itself, pauses with the level and restarts
 * its period when a cup is taken. The fixture places it and listens for OnDataChange, so a test
 * only starts the level, steps time and reads stock, state and message count. TakeCup() goes the
 * whole way from tap to cup in hand and gives back the game time of the hand-over. The last test
 * looks for the same behaviour in the coffee machine of a loaded level.
 */
#include "stations/water_machine.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "level/level_scene_test.hpp"
#include "stations/station_test.hpp"

namespace velmora::testing {
namespace {

constexpr int kId = 60;
constexpr int kCup = 300;
constexpr double kPeriod = 4;  // seconds of brewing at the machine's level
// One frame at 60 a second, rounded up, as the margin for time checks.
constexpr engine::Micros kFrameMicros = 16'667;

class WaterMachineTest : public StationTest {
protected:
    WaterMachineTest() {
        Machine(kId, 1, {kPeriod, kPeriod, kPeriod, kPeriod, kPeriod}, {3, 3, 3, 3, 3});
        AddTemplates({Item(kCup)});
        machine_ = &AddStation<WaterMachine>(
            "WaterMachine", kId, {400, 300}, {400, 400}, [](WaterMachine& m) {
                m.itemId = kCup;
                m.spawnsPos = BuildPlaceSets(m.gameObject(), {3, 3, 3, 3, 3}, kUnit);
            });
        changes_ =
            MessageManager::instance(eng())->Subscribe(VekMessageType::OnDataChange, &recorder_);
    }

    int Stock() const { return machine_->Report().stock; }
    // Taps the machine and steps until the clerk holds one more cup; the time it arrived.
    engine::Micros TakeCup() {
        const int before = CupsInHand();
        Tap(*machine_);
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. The clerk needs a free hand, or this runs to the frame limit.
        EXPECT_GT(FramesUntil([&] { return CupsInHand() == before + 1; }), 0);
        return eng().time().gameMicros();
    }
    int CupsInHand() const {
        return (HandItem(AssistantCharacter::kLeft) == kCup ? 1 : 0) +
               (HandItem(AssistantCharacter::kRight) == kCup ? 1 : 0);
    }
    bool BusyBubbleShown() const {
        for (const auto& bubble : clerk_->shownBubbles()) {
            if (bubble.type == BubbleType::WORKING) {
                return true;
            }
        }
        return false;
    }

    WaterMachine* machine_ = nullptr;
    MessageRecorder recorder_;
    // Declared after the recorder it feeds, so it is destroyed first.
    engine::Connection changes_;
};

TEST_F(WaterMachineTest, ThreeCupsEachPeriodAndEveryCupTakenStartsAFullPeriod) {
    PlayLevel();
    const int period = FramesIn(kPeriod);
    const int first = FramesUntil([&] { return Stock() == 3; }, period + 10);
    EXPECT_GE(first, period - 1);
    EXPECT_LE(first, period + 1);
    // One message for the whole batch, not one for each cup.
    EXPECT_EQ(recorder_.CountOf(VekMessageType::OnDataChange), 1);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(machine_->activeFoods()[k]->gameObject().parent(),
                  &machine_->currentSpawnPos()->child(k));
    }

    TakeCup();
    EXPECT_EQ(Stock(), 2);
    EXPECT_EQ(machine_->state, MachineStates::Working);
    TakeCup();
    // Two cups fill both hands; the third can be taken only once they are emptied.
    clerk_->RemoveItem(kCup);
    clerk_->RemoveItem(kCup);
    const engine::Micros lastTake = TakeCup();
    EXPECT_EQ(Stock(), 0);

    // Nothing left while it brews: the busy bubble.
    Tap(*machine_);
    EXPECT_GT(FramesUntil([&] { return BusyBubbleShown(); }, 120), 0);
    EXPECT_EQ(CupsInHand(), 1);
    EXPECT_EQ(recorder_.CountOf(VekMessageType::OnDataChange), 1);

    // The period counted from the last cup taken ends with three fresh cups.
    ASSERT_GT(FramesUntil([&] { return Stock() == 3; }, period + 10), 0);
    // Had the first take alone set the clock, the batch would come sooner than 4 s after the last
    // one.
    const engine::Micros waited = eng().time().gameMicros() - lastTake;
    EXPECT_GE(waited, engine::SecondsToMicros(kPeriod) - kFrameMicros);
    EXPECT_LE(waited, engine::SecondsToMicros(kPeriod) + kFrameMicros);
    EXPECT_EQ(recorder_.CountOf(VekMessageType::OnDataChange), 2);
    EXPECT_EQ(machine_->state, MachineStates::Completed);
}

TEST_F(WaterMachineTest, APauseHoldsTheBrewing) {
    PlayLevel();
    Seconds(1);
    const float brewed = machine_->Report().workFraction;
    EXPECT_NEAR(brewed, 1 / kPeriod, 0.01);
    Publish(VekMessageType::OnGamePause);
    // Two whole periods, long enough for a batch if the pause let time through.
    Seconds(2 * kPeriod);
    EXPECT_EQ(Stock(), 0);
    EXPECT_FLOAT_EQ(machine_->Report().workFraction, brewed);

    Publish(VekMessageType::OnGamePlay);
    // The 1 s brewed before the pause still counts: 3 s or 180 frames remain, not 240.
    const int rest = FramesIn(kPeriod - 1);
    const int frames = FramesUntil([&] { return Stock() == 3; }, rest + 10);
    EXPECT_GE(frames, rest - 1);
    EXPECT_LE(frames, rest + 1);
}

TEST_F(WaterMachineTest, TheMagicHatReplacesTheCupsLeftByAFullBatch) {
    PlayLevel();
    ASSERT_GT(FramesUntil([&] { return Stock() == 3; }, FramesIn(kPeriod) + 10), 0);
    TakeCup();
    ASSERT_EQ(Stock(), 2);

    machine_->CompleteWork();
    // Three, not the five that two left over plus a new batch would make.
    EXPECT_EQ(Stock(), 3);
    EXPECT_EQ(machine_->state, MachineStates::Completed);
    EXPECT_EQ(recorder_.CountOf(VekMessageType::OnDataChange), 2);
    // The cups left went back to the pool: the places hold the new batch and nothing else.
    EXPECT_EQ(machine_->currentSpawnPos()->GetComponentsInChildren<Food>().size(), 3u);
}

class CoffeeMachineLevelTest : public LevelSceneTest {};

TEST_F(CoffeeMachineLevelTest, TheFirstLevelsCoffeeMachineBrewsTwoCupsAndATapHandsOneOver) {
    constexpr int kCoffee = 1100;
    LoadLevel(1);
    StartPlay();
    const MachineBase& coffee = station("CoffeeMachine");
    ASSERT_EQ(coffee.Report().kind, "WaterMachine");
    StepSeconds(5.5);  // the first level's coffee brews for 6 s
    EXPECT_EQ(coffee.Report().stock, 0);
    StepSeconds(1);
    EXPECT_EQ(coffee.Report().stock, 2);

    TapObject("CoffeeMachine");
    StepUntil([&] { return clerk().ItemIn(AssistantCharacter::kLeft) == kCoffee; }, 10 * 60);
    // Taking one of the two leaves one and sets the machine brewing again.
    EXPECT_EQ(coffee.Report().stock, 1);
    EXPECT_EQ(coffee.Report().state, "Working");
}

}  // namespace
}  // namespace velmora::testing
