// A guest room's orders: the three-phase clock, serving in each phase, an order running out, the
// generator's pace, the clerk's delivery by tap, items that may not be thrown and the candy.
#include <algorithm>

#include <gtest/gtest.h>

#include "data/data_test.hpp"
#include "data/helper_data.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "stations/rest_room_test.hpp"

namespace velmora::testing {
namespace {

class RestRoomOrdersTest : public RestRoomTest {
protected:
    // The help record of a player who never lost adds `greenTimePlus` to each first phase.
    void Help(int greenTimePlus) {
        HelperData help;
        help.greenTimePlus = greenTimePlus;
        PassHelperController::Instance(eng())->passHelpers.passHelpers = {help};
    }

    // A room with a guest of `totalOrder` orders inside, play started; the frame count until the
    // first order shows (the guest's walk included).
    int FirstOrder(RestRoom& room, int totalOrder) {
        PlayLevel();
        guest_ = &Guest(totalOrder);
        EXPECT_GT(CheckIn(room, *guest_), 0);
        return UntilOrder(room);
    }

    CustomerController* guest_ = nullptr;
};

struct ServeCase {
    const char* name;
    double atSeconds;
    int clockFace;
    int likes;
    bool happy;
};

class RestRoomServeTest : public RestRoomOrdersTest,
                          public ::testing::WithParamInterface<ServeCase> {};

TEST_P(RestRoomServeTest, ServedWithinTheGreenPhaseEarnsALikeLaterOnlyCoins) {
    const ServeCase& c = GetParam();
    Help(2);  // 8 s at the room's level, plus 2: green for 10 s, yellow 7 s, red 4 s
    RestRoom& room = AddRoom();
    ASSERT_GT(FirstOrder(room, 1), 0);
    EXPECT_EQ(room.waitTimes, (WaitTimes{10, 7, 4}));
    EXPECT_TRUE(guest_->body->activeSelf());  // out at the door, calling
    const int coinsBefore = game_->coinGain;
    const int likesBefore = game_->likeGain;  // the guest's own, for a quick check-in

    Frames(FramesIn(c.atSeconds));
    EXPECT_EQ(room.clock->currentActiveClock(), c.clockFace);
    GiveClerk(kOrderItem);
    room.Work();  // the clerk's work step at the room
    EXPECT_TRUE(room.isWorkDone());
    EXPECT_EQ(HandItem(0), 0);
    EXPECT_EQ(game_->coinGain - coinsBefore, 5);
    EXPECT_EQ(game_->likeGain - likesBefore, c.likes);
    EXPECT_EQ(guest_->isHappy, c.happy);
    EXPECT_EQ(room.currentActiveOrder, -1);
    ASSERT_EQ(room.ordersRecord.size(), 1u);
    EXPECT_TRUE(room.ordersRecord[0]);

    // A second after the order the guest goes back in; nothing counts as missed.
    Frames(FramesIn(1) - 1);
    EXPECT_TRUE(guest_->body->activeSelf());
    Frames(3);
    EXPECT_FALSE(guest_->body->activeSelf());
    EXPECT_EQ(game_->noServeCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, RestRoomServeTest,
                         ::testing::Values(ServeCase{"Green", 9, 0, 1, true},
                                           ServeCase{"Yellow", 12, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimeOutCase {
    const char* name;
    float interval;
    double nextAfterShow;  // seconds from the first order's picture to the second's
};

class RestRoomTimeOutTest : public RestRoomOrdersTest,
                            public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(RestRoomTimeOutTest, AnUnservedOrderCountsAsMissedAndTheNextWaitsForItsTurn) {
    const TimeOutCase& c = GetParam();
    SetOrders({{kOrderItem}}, c.interval);
    RestRoom& room = AddRoom();
    ASSERT_GT(FirstOrder(room, 2), 0);
    EXPECT_EQ(room.waitTimes, (WaitTimes{8, 7, 4}));
    const int likesBefore = game_->likeGain;

    // 19 s of patience: still shown at 19 s, counted missed by a frame later.
    Frames(FramesIn(19));
    EXPECT_EQ(game_->noServeCount, 0);
    EXPECT_GT(room.currentActiveOrder, 0);
    EXPECT_EQ(room.clock->currentActiveClock(), 2);
    EXPECT_EQ(guest_->lastAnimation(), CustomerController::BORED);
    Frames(2);
    EXPECT_EQ(game_->noServeCount, 1);
    EXPECT_EQ(room.currentActiveOrder, -1);
    EXPECT_EQ(guest_->lastAnimation(), CustomerController::MAD);
    EXPECT_FALSE(guest_->isHappy);
    EXPECT_EQ(game_->likeGain, likesBefore);

    // Mad 0.66 s, a second out, a second before the next order, and the generator's interval.
    const int next = FramesIn(c.nextAfterShow) - FramesIn(19) - 2;
    EXPECT_EQ(UntilOrder(room, next - 2), -1);
    EXPECT_GT(UntilOrder(room, 6), 0);
    EXPECT_EQ(room.currentOrderIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Intervals, RestRoomTimeOutTest,
                         ::testing::Values(TimeOutCase{"NoInterval", 0, 19 + 2.66},
                                           TimeOutCase{"LongInterval", 25, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestRoomOrdersTest, ATapSendsTheClerkWithTheOrderAndWithoutItShowsWhatIsMissing) {
    RestRoom& room = AddRoom();
    Tap(room);  // a free room while no guest waits for one: ignored
    Frames(1);
    EXPECT_EQ(clerk_->activeCommand(), nullptr);
    ASSERT_GT(FirstOrder(room, 1), 0);

    const int likesBefore = game_->likeGain;
    Tap(room);
    Frames(2);
    ASSERT_FALSE(clerk_->shownBubbles().empty());
    EXPECT_EQ(clerk_->shownBubbles().back().type, BubbleType::MISSING);
    EXPECT_EQ(clerk_->shownBubbles().back().itemId, kOrderItem);
    EXPECT_EQ(ClerkPosition().x, kClerkHome.x);
    Frames(FramesIn(1));

    GiveClerk(kOrderItem);
    Tap(room);
    ASSERT_GT(FramesUntil([&] { return room.currentActiveOrder == -1; }), 0);
    // Served from 0.9 design units towards the middle of the floor (the room is left of it).
    EXPECT_NEAR(ClerkPosition().x, kRoomTarget.x + 0.9f * kUnit, 0.25f * kUnit);
    EXPECT_NEAR(ClerkPosition().y, kRoomTarget.y, 0.25f * kUnit);
    EXPECT_EQ(game_->likeGain - likesBefore, 1);
    EXPECT_EQ(HandItem(0), 0);
}

TEST_F(RestRoomOrdersTest, AFlowerThatMayNotBeThrownGoesToTheRoomsPotAndStaysInHand) {
    SetOrders({{kFlower}}, 0);
    MessageRecorder deliveries;
    auto connection = MessageManager::instance(eng())->Subscribe(
        VekMessageType::OnTryDeliverNonThrowable, &deliveries);
    RestRoom& room = AddRoom();
    ASSERT_GT(FirstOrder(room, 1), 0);
    GiveClerk(kFlower);
    room.Work();
    EXPECT_EQ(deliveries.CountOf(VekMessageType::OnTryDeliverNonThrowable), 1);
    EXPECT_EQ(HandItem(0), kFlower);
    EXPECT_EQ(room.currentActiveOrder, kFlower);
    EXPECT_EQ(game_->coinGain, 15);  // the check-in only
}

TEST_F(RestRoomOrdersTest, TheCandyPutsAnOrderBackToTheStartOfItsGreenPhase) {
    RestRoom& room = AddRoom();
    ASSERT_GT(FirstOrder(room, 1), 0);
    Frames(FramesIn(17));  // red
    ASSERT_EQ(room.clock->currentActiveClock(), 2);
    room.ResetOrderClock();
    Frames(1);
    EXPECT_EQ(room.clock->currentActiveClock(), 0);
    EXPECT_TRUE(guest_->isLike);
    // A fresh 19 s from the candy: not missed where the old clock would have run out.
    Frames(FramesIn(18));
    EXPECT_EQ(game_->noServeCount, 0);
    Frames(FramesIn(1) + 2);
    EXPECT_EQ(game_->noServeCount, 1);
}

TEST_F(RestRoomOrdersTest, ALevelWithoutOrderIdsSkipsEveryOrderAndLogsItOnce) {
    SetOrders({}, 0);
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    RestRoom& room = AddRoom();
    PlayLevel();
    CustomerController& guest = Guest(2);
    ASSERT_GT(CheckIn(room, guest), 0);
    // Two skipped orders of a second each, then the sleep.
    EXPECT_EQ(UntilOrder(room, FramesIn(2 + RestRoom::kSleepSeconds) - 2), -1);
    EXPECT_FALSE(room.clock->IsActive());
    EXPECT_EQ(room.state, RoomState::Occupied);
    Frames(4);
    EXPECT_EQ(room.state, RoomState::Dirt);
    EXPECT_EQ(game_->noServeCount, 0);
    EXPECT_EQ(std::count_if(
                  log.lines().begin(), log.lines().end(),
                  [](const std::string& line) { return line.find("Room_1") != std::string::npos; }),
              1);
}

TEST_F(RestRoomOrdersTest, ARoomSetToHurryStartsItsFirstOrderAtOnceInTheRedPhase) {
    RestRoom& room = AddRoom();
    room.timeManipulated = true;
    PlayLevel();
    guest_ = &Guest(2);
    ASSERT_GT(CheckIn(room, *guest_), 0);
    EXPECT_TRUE(guest_->body->activeSelf());  // not sent inside first
    const int shown = UntilOrder(room, FramesIn(1));
    EXPECT_GT(shown, FramesIn(0.05) - 2);
    EXPECT_LE(shown, FramesIn(0.05) + 2);
    Frames(1);
    EXPECT_EQ(room.clock->currentActiveClock(), 2);
    EXPECT_FALSE(room.timeManipulated);
    // Red lasts 4 s; the next order starts green.
    Frames(FramesIn(4) + 1);
    EXPECT_EQ(game_->noServeCount, 1);
    ASSERT_GT(UntilOrder(room, FramesIn(5)), 0);
    Frames(1);
    EXPECT_EQ(room.clock->currentActiveClock(), 0);
}

TEST_F(RestRoomOrdersTest, TheHighlightTakesTheFreeColourAndTheArrowOnlyOnAFreeRoom) {
    RestRoom& room = AddRoom();
    const auto& sprite = *room.fxRoom->GetComponent<engine::SpriteRenderer>();
    room.ShowFocusEffect(true);
    EXPECT_TRUE(room.fxRoom->activeSelf());
    EXPECT_TRUE(room.arrowEffect->activeSelf());
    EXPECT_EQ(sprite.color, room.fxRoomColors[0]);
    room.MakeRoomDirty();
    room.ShowFocusEffect(true);
    EXPECT_FALSE(room.arrowEffect->activeSelf());
    EXPECT_EQ(sprite.color, room.fxRoomColors[1]);
    room.ShowFocusEffect(false);
    EXPECT_FALSE(room.fxRoom->activeSelf());
}

}  // namespace
}  // namespace velmora::testing
