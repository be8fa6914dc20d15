// A guest room outside its orders: check-in, the stay's sleep, dirt, cleaning and the magic hat.
#include "stations/rest_room_test.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "data/boost_type.hpp"
#include "level/assistant_character.hpp"
#include "level/body_facing.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "level/level_scene_test.hpp"
#include "stations/i_pre_order_machine.hpp"

namespace velmora::testing {
namespace {

class RestRoomStayTest : public RestRoomTest {};

// A pre-order station that only takes note of the guests it is sent.
class NotingPreOrder : public engine::Component, public IPreOrderMachine {
public:
    std::vector<engine::Ref<engine::GameObject>> taken;
    // The guest's state stays PreOrder after this: it is not sent on until the test changes it.
    void TakeCustomer(engine::GameObject& guest) override { taken.emplace_back(guest); }
};

// coins and served are the gains expected from one check-in. A guest who asked for 501 pays 15
// coins and counts as served; one who asked for 502 still pays 15 but counts 0, and DoubleCoin
// makes 15 * 2 = 30.
struct CheckInCase {
    const char* name;
    bool doubleCoin;
    int askedRoom;
    int coins;
    int served;
};

class RestRoomCheckInTest : public RestRoomTest,
                            public ::testing::WithParamInterface<CheckInCase> {};

TEST_P(RestRoomCheckInTest, PaysTheRoomAndSendsTheGuestInAfterItsPause) {
    const CheckInCase& c = GetParam();
    if (c.doubleCoin) {
        levels().boosts = {BoostType::DoubleCoin};
    }
    RestRoom& room = AddRoom();
    CustomerController& guest = Guest(0, c.askedRoom);
    PlayLevel();
    Frames(1);
    ASSERT_EQ(game_->coinGain, 0);

    ASSERT_TRUE(room.TakeGuest(guest));
    EXPECT_EQ(game_->coinGain, c.coins);
    EXPECT_EQ(game_->servedGain, c.served);
    EXPECT_EQ(room.state, RoomState::Occupied);
    EXPECT_TRUE(room.doorClosed());
    EXPECT_FALSE(guest.IsWaiting);
    // A taken room is not given twice.
    EXPECT_FALSE(room.TakeGuest(guest));

    // 0.15 s of real time before the guest sets off for the room.
    Frames(FramesIn(0.15) - 1);
    // At 60 frames a second the pause is 9 frames: after 8 the guest is still in PreCheckIn, after
    // 10 it must be on its way.
    EXPECT_EQ(guest.state, CustomerState::PreCheckIn);
    Frames(2);
    EXPECT_EQ(guest.state, CustomerState::Ordering);
    // The room is Occupied from TakeGuest on, but currentCustomer is set only when the guest
    // arrives.
    EXPECT_GT(FramesUntil([&] { return room.currentCustomer == &guest; }), 0);
    const engine::Vec3 at = guest.gameObject().transform().position();
    EXPECT_LT(std::hypot(at.x - kRoomTarget.x, at.y - kRoomTarget.y), kUnit);
    // Covers the refused second TakeGuest as well as the arrival: neither may pay again.
    EXPECT_EQ(game_->coinGain, c.coins);  // paid once
}

INSTANTIATE_TEST_SUITE_P(Rewards, RestRoomCheckInTest,
                         ::testing::Values(CheckInCase{"AskedRoom", false, 501, 15, 1},
                                           CheckInCase{"DoubleCoin", true, 501, 30, 1},
                                           CheckInCase{"OtherRoom", false, 502, 15, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestRoomStayTest, AGuestWhosePatienceRanOutAtTheDeskTakesNoRoom) {
    RestRoom& room = AddRoom();
    CustomerController& guest = Guest(0);
    PlayLevel();
    // Three phases of 0.1 s end the patience after 0.3 s, well inside the 1 s limit.
    guest.DoWait({0.1f, 0.1f, 0.1f});
    StepUntil([&] { return guest.isTimedOut(); }, FramesIn(1));
    EXPECT_FALSE(room.TakeGuest(guest));
    // The refusal must leave no trace: the room stays free and nothing is paid.
    EXPECT_EQ(room.state, RoomState::Idle);
    EXPECT_EQ(game_->coinGain, 0);
}

// What becomes of a guest at the pre-order stop. Served and GaveUpAndSentOn end with the guest in
// its room; GaveUpAndKept and Gone end with the room freed.
enum class AtPreOrder { Served, GaveUpAndSentOn, GaveUpAndKept, Gone };

class RestRoomPreOrderTest : public RestRoomTest,
                             public ::testing::WithParamInterface<AtPreOrder> {};

TEST_P(RestRoomPreOrderTest, TheRoomWaitsForThePreOrderStopAndIsFreedIfTheGuestNeverComes) {
    RestRoom& room = AddRoom();
    PlayLevel();
    auto& spawner = level_->CreateChild("Spawner").AddComponent<CustomerFactory>();
    auto& station = level_->CreateChild("Garden").AddComponent<NotingPreOrder>();
    spawner.PreOrderMachine = RoleRef<IPreOrderMachine>(station);
    CustomerController& guest = Guest(0);
    // With a pre-order the guest is sent to the station after the pause instead of to the room,
    // though the room is taken from TakeGuest on.
    guest.customerData.preOrder = 1;
    ASSERT_TRUE(room.TakeGuest(guest));
    Frames(FramesIn(0.15) + 1);
    ASSERT_EQ(station.taken.size(), 1u);
    EXPECT_EQ(guest.state, CustomerState::PreOrder);

    Frames(FramesIn(2));  // at the station: the room stays taken and waits
    EXPECT_EQ(room.state, RoomState::Occupied);
    EXPECT_FALSE(room.currentCustomer);
    switch (GetParam()) {
        case AtPreOrder::Served:
            // The test plays the station's part: the change to Ordering is what the room waits for
            // before the guest comes in.
            guest.state = CustomerState::Ordering;
            EXPECT_GT(FramesUntil([&] { return room.currentCustomer == &guest; }), 0);
            EXPECT_EQ(room.state, RoomState::Occupied);
            return;
        case AtPreOrder::GaveUpAndSentOn:
        case AtPreOrder::GaveUpAndKept:
            guest.DoWait({0.1f, 0.1f, 0.1f});
            StepUntil([&] { return guest.isTimedOut(); }, FramesIn(1));
            // Out of patience at the station, the guest may still be sent on to its room.
            Frames(FramesIn(CustomerController::kMadSeconds + 0.1));
            // Timing out alone does not free the room; it is held through the mad time, as the
            // guest may still be sent on.
            EXPECT_EQ(room.state, RoomState::Occupied);
            if (GetParam() == AtPreOrder::GaveUpAndSentOn) {
                guest.state = CustomerState::Ordering;
                EXPECT_GT(FramesUntil([&] { return room.currentCustomer == &guest; }), 0);
                EXPECT_EQ(room.state, RoomState::Occupied);
                return;
            }
            // Still taken 0.2 s after the mad time, and free by 0.3 s plus two frames, once the
            // 0.1 s below is added. This pins the moment from both sides.
            Frames(FramesIn(0.1));
            EXPECT_EQ(room.state, RoomState::Occupied) << "not freed early";
            break;
        case AtPreOrder::Gone:
            // A destroyed guest gets no such grace: the room must be free within 0.1 s and two
            // frames.
            eng().Destroy(&guest.gameObject());
            break;
    }
    Frames(FramesIn(0.1) + 2);
    EXPECT_EQ(room.state, RoomState::Idle);
    EXPECT_FALSE(room.doorClosed());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RestRoomPreOrderTest,
                         ::testing::Values(AtPreOrder::Served, AtPreOrder::GaveUpAndSentOn,
                                           AtPreOrder::GaveUpAndKept, AtPreOrder::Gone));

TEST_F(RestRoomStayTest, AGuestWithoutOrdersSleepsThreeSecondsAndLeavesTheRoomDirty) {
    RestRoom& room = AddRoom();
    CustomerController& guest = Guest(0);
    PlayLevel();
    ASSERT_GT(CheckIn(room, guest), 0);
    EXPECT_FALSE(guest.body->activeSelf());  // inside

    // One frame before the end, then two on, so a sleep that is too short or too long by more than
    // a frame fails.
    Frames(FramesIn(RestRoom::kSleepSeconds) - 1);
    EXPECT_EQ(room.state, RoomState::Occupied);
    EXPECT_TRUE(room.sleeping());
    EXPECT_EQ(guest.state, CustomerState::Ordering);
    Frames(2);
    EXPECT_EQ(room.state, RoomState::Dirt);
    EXPECT_TRUE(room.trash->activeSelf());
    EXPECT_FALSE(room.doorClosed());
    EXPECT_FALSE(room.currentCustomer);
    EXPECT_TRUE(guest.body->activeSelf());
    EXPECT_EQ(guest.state, CustomerState::PreCheckOut);
    EXPECT_EQ(guest.roomCheckoutReward, 30);  // noted for the check-out line, not paid here
    EXPECT_EQ(game_->coinGain, 15);
    // A dirty room takes no guest.
    EXPECT_FALSE(room.TakeGuest(Guest(0)));
}

TEST_F(RestRoomStayTest, InsideARoomLeftOfTheMiddleTheGuestFacesTheOtherWay) {
    RestRoom& left = AddRoom();
    RestRoom& right = AddRoom("Room_2", {980, 200}, {980, 320});
    PlayLevel();
    // One order each, so the left guest does not go straight to its sleep and leave while the
    // right one is still on its way.
    CustomerController& leftGuest = Guest(1);
    CustomerController& rightGuest = Guest(1);
    ASSERT_GT(CheckIn(left, leftGuest), 0);
    ASSERT_GT(CheckIn(right, rightGuest), 0);
    EXPECT_TRUE(IsTurned(*leftGuest.body));
    EXPECT_FALSE(IsTurned(*rightGuest.body));
}

TEST_F(RestRoomStayTest, AtTheLevelEndAGuestInsideIsShownAgainAndTheStayStops) {
    RestRoom& room = AddRoom();
    CustomerController& guest = Guest(1);
    PlayLevel();
    ASSERT_GT(CheckIn(room, guest), 0);
    // Needed for the check after the level's end to mean anything: a guest never hidden would pass
    // it.
    ASSERT_FALSE(guest.body->activeSelf());

    Publish(VekMessageType::OnGameEnd);
    EXPECT_TRUE(guest.body->activeSelf());
    Seconds(5);
    EXPECT_EQ(room.currentActiveOrder, -1);  // no order came
    // The end stops the stay where it is; it neither frees the room nor makes it dirty.
    EXPECT_EQ(room.state, RoomState::Occupied);
    EXPECT_EQ(game_->noServeCount, 0);
}

// seconds is the cleaning time expected from the moment isCleaning turns true; WorkSpeed halves
// it, from 5.0 to 2.5.
struct CleaningCase {
    const char* name;
    bool workSpeed;
    double seconds;
};

class RestRoomCleaningTest : public RestRoomTest,
                             public ::testing::WithParamInterface<CleaningCase> {};

TEST_P(RestRoomCleaningTest, TheClerkCleansWithTheItemInTheStationsTimeThenANewGuestMovesIn) {
    const CleaningCase& c = GetParam();
    if (c.workSpeed) {
        levels().boosts = {BoostType::WorkSpeed};
    }
    RestRoom& room = AddRoom();
    room.MakeRoomDirty();
    Tap(room);  // before play: refused
    Frames(1);
    EXPECT_EQ(clerk_->activeCommand(), nullptr);
    PlayLevel();

    // Without the item: the MISSING bubble, and no walk.
    Tap(room);
    Frames(2);
    ASSERT_FALSE(clerk_->shownBubbles().empty());
    EXPECT_EQ(clerk_->shownBubbles().back().type, BubbleType::MISSING);
    EXPECT_EQ(clerk_->shownBubbles().back().itemId, kCleanItem);
    Frames(FramesIn(1));
    EXPECT_EQ(ClerkPosition().x, kClerkHome.x);
    EXPECT_EQ(ClerkPosition().y, kClerkHome.y);
    EXPECT_EQ(room.state, RoomState::Dirt);

    GiveClerk(kCleanItem);
    Tap(room);
    ASSERT_GT(FramesUntil([&] { return room.isCleaning(); }), 0);
    EXPECT_EQ(HandItem(0), 0);  // the item is used up as the cleaning starts
    // Counted from the start of the cleaning, after the walk. For 5.0 s at 60 frames a second:
    // Dirt after 299 frames, with about 299 / 300 of the work done, and Idle by 301.
    Frames(FramesIn(c.seconds) - 1);
    EXPECT_EQ(room.state, RoomState::Dirt);
    EXPECT_GT(room.Report().workFraction, 0.9f);
    Frames(2);
    EXPECT_EQ(room.state, RoomState::Idle);
    EXPECT_FALSE(room.trash->activeSelf());
    EXPECT_FALSE(room.isCleaning());

    CustomerController& guest = Guest(0);
    ASSERT_GT(CheckIn(room, guest), 0);
    EXPECT_EQ(room.state, RoomState::Occupied);
}

INSTANTIATE_TEST_SUITE_P(Durations, RestRoomCleaningTest,
                         ::testing::Values(CleaningCase{"Base", false, 5.0},
                                           CleaningCase{"WorkSpeed", true, 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestRoomStayTest, TheHatTidiesOnlyADirtyRoomAndALateCleaningLeavesANewGuestAlone) {
    RestRoom& taken = AddRoom("Room_2", {900, 200}, {900, 320});
    RestRoom& room = AddRoom();
    PlayLevel();
    // A taken room must ignore CompleteWork, or the guest just let in would lose it.
    taken.TakeGuest(Guest(1));
    taken.CompleteWork();
    EXPECT_EQ(taken.state, RoomState::Occupied);

    room.MakeRoomDirty();
    GiveClerk(kCleanItem);
    Tap(room);
    ASSERT_GT(FramesUntil([&] { return room.isCleaning(); }), 0);
    // 1 s into the 5 s cleaning, so CompleteWork cuts the work short while it is still running.
    Frames(FramesIn(1));
    room.CompleteWork();
    EXPECT_EQ(room.state, RoomState::Idle);
    EXPECT_FALSE(room.trash->activeSelf());
    // Taken again before the interrupted cleaning winds up at its next frame.
    ASSERT_TRUE(room.TakeGuest(Guest(0)));
    // In these frames the cut-short cleaning ends; setting the room to Idle then would take it
    // from the new guest.
    Frames(2);
    EXPECT_FALSE(room.isCleaning());
    EXPECT_EQ(room.state, RoomState::Occupied);
    EXPECT_TRUE(room.isWorkDone());
}

// The first level of the first hotel, played by taps: the first guest asks for Room_1.
class RestRoomLevelTest : public LevelSceneTest {};

TEST_F(RestRoomLevelTest, TheLinesTapThenTheRoomsChecksInAndTheClerkCleansAfterTheStay) {
    LoadLevel(1);
    StartPlay();
    // guest(1) can be null while the first guest has not spawned, hence the test for it. Waiting
    // in PreCheckIn means the guest is ready to be given a room.
    StepUntil(
        [&] {
            const CustomerController* first = guest(1);
            return first && first->IsWaiting && first->state == CustomerState::PreCheckIn;
        },
        20 * 60);
    CustomerController& first = *guest(1);
    RestRoom& taken = room("Room_1");

    // Without the line's tap first no room is picked.
    TapObject("Room_1");
    EXPECT_EQ(taken.state, RoomState::Idle);
    // The tap on the line opens the choice and lights the free room; the tap on the room then uses
    // it up and the highlight goes out.
    TapName("CheckInLine");
    EXPECT_TRUE(taken.focusShown());
    TapObject("Room_1");
    EXPECT_EQ(taken.state, RoomState::Occupied);
    EXPECT_FALSE(taken.focusShown());
    EXPECT_EQ(game().coinGain, 5);  // Room_1 at level 1
    EXPECT_EQ(game().servedGain, 1);

    StepUntil([&] { return taken.currentActiveOrder > 0; }, 10 * 60);
    EXPECT_EQ(taken.currentCustomer, &first);
    // Nobody serves it: missed, then the sleep, and the guest leaves a dirty room.
    StepUntil([&] { return taken.state == RoomState::Dirt; }, 40 * 60);
    EXPECT_EQ(game().noServeCount, 1);
    EXPECT_EQ(first.state, CustomerState::PreCheckOut);

    // The cart gives the clerk the cleaning item. The room is tapped once the item is in hand, as
    // a tap without it brings the MISSING bubble and no walk.
    TapObject("HousekeepingCart");
    StepUntil([&] { return clerk().HaveItem(taken.cleanItemId); }, 10 * 60);
    TapObject("Room_1");
    StepUntil([&] { return taken.isCleaning(); }, 10 * 60);
    // 238 frames, then 4 more: 4 s are 240, so the room turns Idle between the two checks.
    Frames(4 * 60 - 2);  // the cart's 4 s at level 1
    EXPECT_EQ(taken.state, RoomState::Dirt);
    Frames(4);
    EXPECT_EQ(taken.state, RoomState::Idle);
}

}  // namespace
}  // namespace velmora::testing
