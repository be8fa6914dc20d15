// Whole levels of the first hotel played through the player's taps alone: a scripted player that
// checks guests in, fetches and delivers what they order, cleans and checks them out, and a
// player who does nothing.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/data_controller.hpp"
#include "data/game_data.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hash.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "level/assistant_character.hpp"
#include "level/command.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/customer_state.hpp"
#include "level/game_controller.hpp"
#include "level/level_layout.hpp"
#include "level/level_scene_test.hpp"
#include "level/level_state.hpp"
#include "level/shipped_layout.hpp"
#include "stations/machine_states.hpp"
#include "stations/rest_room.hpp"

namespace velmora::testing {
namespace {

class LevelPlayTest : public LevelSceneTest {
protected:
    LevelPlayTest() : layout_(ShippedLayout()) {}

    // Nothing queued and the last task done (a greeting at the desk counts as done at once).
    bool ClerkIdle() {
        AssistantCharacter& c = clerk();
        if (c.capacity() > 0 && c.commandAt(c.firstIndex())) {
            return false;
        }
        Command* active = c.activeCommand();
        return !active || active->IsCompleted();
    }
    const LayoutStation* Site(int id) const { return layout_.FindStation(id); }
    // The station that hands out `item`.
    const LayoutStation* MakerOf(int item) const {
        for (const LayoutStation& site : layout_.stations) {
            if (std::find(site.itemIds.begin(), site.itemIds.end(), item) != site.itemIds.end()) {
                return &site;
            }
        }
        return nullptr;
    }
    // Where the clerk goes next to come by `item`: its maker, or first the maker of the input it
    // is made from when the clerk does not carry that input.
    const LayoutStation* NextStationFor(int item) {
        const LayoutStation* maker = MakerOf(item);
        if (!maker || maker->inputIds.empty()) {
            return maker;
        }
        const auto at = std::find(maker->itemIds.begin(), maker->itemIds.end(), item);
        const std::size_t index = static_cast<std::size_t>(at - maker->itemIds.begin());
        const int input = maker->inputIds.at(std::min(index, maker->inputIds.size() - 1));
        return clerk().HaveItem(input) ? maker : NextStationFor(input);
    }
    std::vector<RestRoom*> OpenRooms() {
        std::vector<RestRoom*> rooms;
        for (const LayoutStation& site : layout_.stations) {
            if (site.kind == StationKind::RestRoom) {
                if (auto* r = object(site.name).GetComponent<RestRoom>()) {
                    rooms.push_back(r);
                }
            }
        }
        return rooms;
    }
    // The first waiter of a line when it is in `state`, or null.
    CustomerController* Head(const std::vector<engine::ObjectId>& waiting, CustomerState state) {
        if (waiting.empty()) {
            return nullptr;
        }
        CustomerController* g = spawner().Guest(waiting.front());
        return g && g->state == state && !g->isTimedOut() ? g : nullptr;
    }

    // One decision of the scripted player, who gives the clerk one job at a time; returns whether
    // it tapped something.
    bool PlayerActs() {
        if (!ClerkIdle()) {
            return false;
        }
        AssistantCharacter& c = clerk();
        const std::vector<RestRoom*> rooms = OpenRooms();
        for (RestRoom* r : rooms) {
            const int order = r->CurrentActiveOrder();
            if (r->state == RoomState::Occupied && order > 0 && c.HaveItem(order)) {
                return Tap(r->gameObject().name());
            }
            if (r->state == RoomState::Dirt && c.HaveItem(r->cleanItemId)) {
                return Tap(r->gameObject().name());
            }
        }
        if (Head(spawner().lines.waitingOutCustomers(), CustomerState::PreCheckOut)) {
            return Tap("CheckOutLine");
        }
        if (CustomerController* g =
                Head(spawner().lines.waitingCustomers(), CustomerState::PreCheckIn)) {
            const LayoutStation* asked = Site(g->customerData.roomId);
            auto* r = asked ? object(asked->name).GetComponent<RestRoom>() : nullptr;
            if (r && r->state == RoomState::Idle) {
                Tap("CheckInLine");
                return Tap(asked->name);
            }
        }
        if (!c.CanHoldItem()) {
            return false;
        }
        for (RestRoom* r : rooms) {
            const int order = r->CurrentActiveOrder();
            if (r->state == RoomState::Occupied && order > 0 && !c.HaveItem(order)) {
                if (const LayoutStation* station = NextStationFor(order)) {
                    return Tap(station->name);
                }
            }
        }
        for (RestRoom* r : rooms) {
            if (r->state == RoomState::Dirt && !c.HaveItem(r->cleanItemId)) {
                return Tap("HousekeepingCart");
            }
        }
        return false;
    }
    bool Tap(const std::string& name) {
        taps_.push_back(name);
        return TapObject(name) == engine::TapOutcome::World;
    }
    // Lets the scripted player play until the level's outcome is decided or play stops without
    // one (a second-chance offer), for at most `maxFrames`; `eachTurn` runs after every turn.
    void PlayUntilOver(int maxFrames, const std::function<void()>& eachTurn = {}) {
        for (int frames = 0; !game().won() && frames < maxFrames;) {
            if (game().phase() > GameController::Phase::Playing && !game().won() &&
                game().phase() != GameController::Phase::Ending) {
                return;  // stopped without success: the caller decides
            }
            if (PlayerActs()) {
                frames += 1;
            } else {
                Step(5);
                frames += 5;
            }
            if (eachTurn) {
                eachTurn();
            }
        }
    }
    // Declines the second-chance offer, whichever form it takes.
    void Decline() {
        for (const char* button : {"SecondChanceCloseButton", "AdsSecondChanceCloseButton"}) {
            engine::GameObject* o = eng().scenes().Find(button);
            if (o && o->activeInHierarchy()) {
                ASSERT_EQ(TapName(button), engine::TapOutcome::Ui);
                return;
            }
        }
        FAIL() << "no second-chance offer on screen";
    }
    // What the driver's `state` reports of the counters is what the level loop holds.
    void ExpectStateReportsTheCounters() {
        const auto state = nlohmann::json::parse(LevelStateJson(eng()));
        const auto& c = state.at("counters");
        EXPECT_EQ(c.at("coinGain"), game().coinGain);
        EXPECT_EQ(c.at("servedGain"), game().servedGain);
        EXPECT_EQ(c.at("likeGain"), game().likeGain);
        EXPECT_EQ(c.at("happyGain"), game().happyGain);
        EXPECT_EQ(c.at("guestOut"), game().guestOut);
        EXPECT_EQ(c.at("throwCount"), game().throwCount);
        EXPECT_EQ(c.at("noServeCount"), game().noServeCount);
        EXPECT_EQ(c.at("totalCompletedCustomer"), spawner().totalCompletedCustomer);
        EXPECT_EQ(c.at("totalCustomers"), game().TotalCustomers());
    }
    std::string MainState() { return game().mainStateMachine->currentStateName(); }

    LevelLayout layout_;
    std::vector<std::string> taps_;
};

TEST_F(LevelPlayTest, ScriptedPlayerWinsTheFirstLevel) {
    LoadLevel(1);
    StartPlay();
    const int objective = game().currentLevel->objective;
    bool objectiveReached = false;
    PlayUntilOver(120 * 60, [&] {
        // The objective is reached while guests are still to be dealt with: play goes on.
        if (!objectiveReached && game().GetObjectiveGain() >= objective) {
            objectiveReached = true;
            EXPECT_EQ(game().phase(), GameController::Phase::Playing);
            EXPECT_LT(spawner().totalCompletedCustomer, game().TotalCustomers());
        }
    });
    EXPECT_TRUE(objectiveReached);
    ASSERT_TRUE(game().won().has_value());
    EXPECT_TRUE(*game().won());
    EXPECT_EQ(game().servedGain, 3);
    EXPECT_GT(game().coinGain, 0);
    EXPECT_EQ(game().guestOut + game().noServeCount + game().throwCount, 0);
    EXPECT_EQ(spawner().totalCompletedCustomer, game().TotalCustomers());
    EXPECT_NE(std::find(taps_.begin(), taps_.end(), "HousekeepingCart"), taps_.end());
    EXPECT_NE(std::find(taps_.begin(), taps_.end(), "CoffeeMachine"), taps_.end());
    ExpectStateReportsTheCounters();
    StepUntil([&] { return MainState() == "WinState"; }, 5 * 60);
    EXPECT_EQ(DataController::Instance(eng())->gameData->lostCount, 0);
}

// Later levels bring the croissant oven (3), the juice dispenser (6), the toaster (9), the cheese
// grill (12), which makes its products from what the clerk carries, and the jam table (16).
class EarlyLevelPlayTest : public LevelPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EarlyLevelPlayTest, ScriptedPlayerWinsWithoutBreakingACondition) {
    LoadLevel(GetParam());
    StartPlay();
    PlayUntilOver(static_cast<int>(game().TotalTime() + 10) * 60);
    ASSERT_TRUE(game().won().has_value())
        << "stopped in phase " << static_cast<int>(game().phase());
    EXPECT_TRUE(*game().won());
    EXPECT_GE(game().GetObjectiveGain(), game().currentLevel->objective);
    EXPECT_EQ(game().guestOut + game().noServeCount + game().throwCount, 0);
    StepUntil([&] { return MainState() == "WinState"; }, 5 * 60);
}

INSTANTIATE_TEST_SUITE_P(FirstHotel, EarlyLevelPlayTest,
                         ::testing::Values(2, 3, 4, 5, 6, 7, 8, 9, 12, 16));

TEST_F(LevelPlayTest, PlayerWhoDoesNothingLosesWhenTheTimeRunsOut) {
    LoadLevel(1);
    StartPlay();
    const double limit = game().TotalTime();
    Seconds(limit - 1);
    EXPECT_EQ(game().phase(), GameController::Phase::Playing);
    StepUntil([&] { return game().phase() != GameController::Phase::Playing; }, 2 * 60);
    // The stop reason and then the offer cover the world: a tap on the cart, which takes taps
    // even in a pause, reaches neither the cart nor the clerk.
    ASSERT_EQ(game().phase(), GameController::Phase::ViolationShown);
    EXPECT_EQ(TapWorld(TapPoint("HousekeepingCart")), engine::TapOutcome::Ui);
    StepUntil([&] { return game().phase() == GameController::Phase::AwaitingSecondChance; },
              5 * 60);
    EXPECT_EQ(TapWorld(TapPoint("HousekeepingCart")), engine::TapOutcome::Ui);
    EXPECT_EQ(clerk().commandAt(clerk().firstIndex()), nullptr);
    Decline();
    StepUntil([&] { return MainState() == "LoseState"; }, 5 * 60);
    ASSERT_TRUE(game().won().has_value());
    EXPECT_FALSE(*game().won());
    EXPECT_EQ(game().servedGain, 0);
    EXPECT_EQ(game().coinGain, 0);
    ExpectStateReportsTheCounters();
    EXPECT_EQ(DataController::Instance(eng())->gameData->lostCount, 1);
}

TEST_F(LevelPlayTest, GuestsAllLeaveAtLevelEndAndTheCountersStayPut) {
    LoadLevel(2);
    StartPlay();
    // Two guests come in; the first is checked in, the second is left standing in the line.
    StepUntil([&] { return Head(spawner().lines.waitingCustomers(), CustomerState::PreCheckIn); });
    const LayoutStation* asked = Site(
        Head(spawner().lines.waitingCustomers(), CustomerState::PreCheckIn)->customerData.roomId);
    ASSERT_NE(asked, nullptr);
    Tap("CheckInLine");
    Tap(asked->name);
    EXPECT_EQ(game().servedGain, 1);
    StepUntil([&] { return eng().scenes().Find("Guest_2") != nullptr; }, 30 * 60);
    Seconds(game().RemainTime() + 0.5);
    StepUntil([&] { return game().phase() == GameController::Phase::AwaitingSecondChance; },
              5 * 60);
    Decline();
    StepUntil([&] { return game().won().has_value(); }, 5 * 60);
    const int coins = game().coinGain, likes = game().likeGain, happy = game().happyGain;
    const int out = game().guestOut, unserved = game().noServeCount;
    // Every guest walks to the exit and is gone, the one in its room too.
    StepUntil([&] { return !eng().scenes().Find("Guest_1") && !eng().scenes().Find("Guest_2"); },
              30 * 60);
    Seconds(20);
    EXPECT_EQ(game().coinGain, coins);
    EXPECT_EQ(game().likeGain, likes);
    EXPECT_EQ(game().happyGain, happy);
    EXPECT_EQ(game().guestOut, out);
    EXPECT_EQ(game().noServeCount, unserved);
    EXPECT_EQ(game().servedGain, 1);
}

// The first two levels teach the game: a guest left standing in the check-in line never gives
// up. From the third on, the line's patience runs out after its three phases.
class LinePatienceTest : public LevelPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(LinePatienceTest, GuestLeftInTheLineGivesUpOnlyAfterTheTeachingLevels) {
    const int level = GetParam();
    LoadLevel(level);
    StartPlay();
    StepUntil([&] { return guest(1) && guest(1)->IsWaiting; }, 30 * 60);
    // The line's three phases: the desk's work time at its level (a new save's first), then
    // 10 s and 8 s.
    const MachineData* desk =
        HotelDataController::Instance(eng())->GetMachineDataById(layout_.receiptTableId);
    ASSERT_NE(desk, nullptr);
    const double patience = desk->workTimes.at(0) + 10 + 8;
    Seconds(patience - 1.0 / 60);
    ASSERT_NE(guest(1), nullptr);
    EXPECT_FALSE(guest(1)->isTimedOut());
    EXPECT_EQ(game().guestOut, 0);
    Frames(2);
    if (level <= 2) {
        Seconds(60);
        ASSERT_NE(guest(1), nullptr);
        EXPECT_EQ(guest(1)->state, CustomerState::PreCheckIn);
        EXPECT_FALSE(guest(1)->isTimedOut());
        EXPECT_EQ(game().guestOut, 0);
    } else {
        EXPECT_TRUE(guest(1)->isTimedOut());
        EXPECT_EQ(game().guestOut, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstHotel, LinePatienceTest, ::testing::Values(1, 2, 3));

TEST_F(LevelPlayTest, LossesCountUpAcrossLevelsAndAWinClearsThem) {
    const auto lose = [&] {
        StartPlay();
        Seconds(game().TotalTime() + 0.5);
        StepUntil([&] { return game().phase() == GameController::Phase::AwaitingSecondChance; },
                  5 * 60);
        Decline();
        StepUntil([&] { return MainState() == "LoseState"; }, 5 * 60);
    };
    LoadLevel(1);
    lose();
    EXPECT_EQ(DataController::Instance(eng())->gameData->lostCount, 1);
    // Retry goes back through the menu to the same level.
    ASSERT_EQ(TapName("LoseRetryButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled("Menu"); }, 10 * 60);
    ASSERT_EQ(TapName("PlayButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled("Hotel_1_1"); }, 10 * 60);
    lose();
    EXPECT_EQ(DataController::Instance(eng())->gameData->lostCount, 2);
    ASSERT_EQ(TapName("LoseRetryButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled("Menu"); }, 10 * 60);
    ASSERT_EQ(TapName("PlayButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled("Hotel_1_1"); }, 10 * 60);
    StartPlay();
    PlayUntilOver(120 * 60);
    ASSERT_TRUE(game().won().has_value());
    EXPECT_TRUE(*game().won());
    StepUntil([&] { return MainState() == "WinState"; }, 5 * 60);
    EXPECT_EQ(DataController::Instance(eng())->gameData->lostCount, 0);
}

// The same seed and the same taps give the same level, tick for tick: what the scripted player
// sees and does, and the whole state behind it.
TEST_F(LevelPlayTest, SameTapsReplayTheSameLevel) {
    const auto play = [&] {
        LoadLevel(3);
        StartPlay();
        std::vector<engine::StateHash> hashes;
        int next = 0;
        PlayUntilOver(40 * 60, [&] {
            if (eng().time().frameCount() >= next) {
                hashes.push_back(engine::ComputeStateHash(eng()));
                next = static_cast<int>(eng().time().frameCount()) + 60;
            }
        });
        return hashes;
    };
    const std::vector<engine::StateHash> first = play();
    const std::vector<std::string> firstTaps = taps_;
    ASSERT_GT(first.size(), 30u);
    ASSERT_FALSE(firstTaps.empty());

    TempDir other;
    taps_.clear();
    game_.reset();
    game_ = std::make_unique<Game>(TestOptions(other.path()));
    const std::vector<engine::StateHash> second = play();
    EXPECT_EQ(taps_, firstTaps);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].tick);
        EXPECT_EQ(first[i].tick, second[i].tick);
        for (const engine::StatePart part :
             {engine::StatePart::Tree, engine::StatePart::Components, engine::StatePart::Save,
              engine::StatePart::Settings, engine::StatePart::Clock, engine::StatePart::Random}) {
            ASSERT_EQ(first[i].part(part), second[i].part(part)) << engine::ToString(part);
        }
    }
}

TEST_F(LevelPlayTest, CheckInWithEveryRoomTakenShowsTheNoRoomBubble) {
    LoadLevel(1);
    StartPlay();
    // An empty check-out line's tap does nothing.
    EXPECT_EQ(TapObject("CheckOutLine"), engine::TapOutcome::World);
    EXPECT_TRUE(clerk().shownBubbles().empty());
    EXPECT_EQ(clerk().activeCommand(), nullptr);
    // The first two guests take the level's two rooms; the third finds none.
    for (const char* roomName : {"Room_1", "Room_2"}) {
        StepUntil(
            [&] { return Head(spawner().lines.waitingCustomers(), CustomerState::PreCheckIn); },
            30 * 60);
        Tap("CheckInLine");
        Tap(roomName);
        EXPECT_EQ(room(roomName).state, RoomState::Occupied);
    }
    StepUntil([&] { return Head(spawner().lines.waitingCustomers(), CustomerState::PreCheckIn); },
              30 * 60);
    for (RestRoom* r : OpenRooms()) {
        ASSERT_NE(r->state, RoomState::Idle) << r->gameObject().name();
    }
    EXPECT_TRUE(clerk().shownBubbles().empty());
    Tap("CheckInLine");
    ASSERT_FALSE(clerk().shownBubbles().empty());
    EXPECT_EQ(clerk().shownBubbles().back().type, BubbleType::NOROOM);
    for (RestRoom* r : OpenRooms()) {
        EXPECT_TRUE(r->focusShown()) << r->gameObject().name();
    }
}

TEST_F(LevelPlayTest, ThrowingAnItemAwayOnALevelThatForbidsItStopsPlay) {
    LoadLevel(6);  // condition: nothing thrown away
    ASSERT_EQ(game().currentLevel->conditions, std::vector<std::int32_t>{1});
    StartPlay();
    StepUntil([&] { return station("CoffeeMachine").Report().stock > 0; }, 30 * 60);
    Tap("CoffeeMachine");
    StepUntil([&] { return clerk().HaveItem(1100); }, 10 * 60);
    EXPECT_EQ(game().throwCount, 0);
    EXPECT_EQ(TapObject("HandSlot_0"), engine::TapOutcome::World);
    EXPECT_EQ(game().throwCount, 1);
    EXPECT_FALSE(clerk().HaveItem(1100));
    StepUntil([&] { return game().phase() == GameController::Phase::ViolationShown; }, 10);
    EXPECT_EQ(game().violatedId, 1);
    EXPECT_EQ(game().subStateMachine->currentStateName(), "ViolateState");
}

}  // namespace
}  // namespace velmora::testing
