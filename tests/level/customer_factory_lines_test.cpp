/*
 * Plays the reception's two lines through CustomerFactory and watches the guests and the clerk
 * from outside. The fixture's Open builds the level from guest entries, then the tests step time
 * until a guest reaches a line, tap that line and check the queues, the clocks, the coins and the
 * messages sent. RouteToCheckOut sends guests with preCheckIn set straight to the check-out line,
 * so paying can be tested without a room stay. GuestNo finds guests by name and gives null before
 * they arrive or once they are gone, so waits on it test for null first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/nav/nav_agent.hpp"
#include "level/customer_factory.hpp"
#include "level/customer_factory_test.hpp"
#include "stations/rest_room.hpp"

namespace velmora::testing {
namespace {

// Subtracted from a duration, so that a check lands just before the time runs out; the two frames
// stepped afterwards then carry the test past the end.
constexpr double kFrame = 1.0 / 60;

engine::NavAgent& AgentOf(CustomerController& guest) {
    return *guest.gameObject().GetComponent<engine::NavAgent>();
}

// Measures from the agent's destination, not from where the guest stands, so a guest still walking
// already counts as sent to its place. With the check-in head at (300, 200) and a step of (-20,
// 0), place 2 is (260, 200).
float DistanceToPlace(CustomerController& guest, engine::Vec3 head, engine::Vec2 step, int i) {
    return (AgentOf(guest).destination() - (head.xy() + step * static_cast<float>(i))).Length();
}

TEST_F(CustomerFactoryTest, GuestsStandingInLineHoldTheirPlacesWithoutPlanningAgain) {
    CustomerFactory& factory = Open({Entry(0.2f), Entry(0.2f), Entry(0.2f)});
    StepUntil([&] { return lines().waitingCustomers().size() == 3; }, 60 * 10);
    for (int i = 0; i < 3; ++i) {
        CustomerController& guest = *factory.Guest(lines().queueCustomers()[std::size_t(i)]);
        // Neighbouring places are 20 units apart, so a tolerance of 0.5 cannot mistake one place
        // for the next.
        EXPECT_LT(DistanceToPlace(guest, Reception::kCheckInHead, Reception::kInStep, i), 0.5f);
        // Further back in the line is further from the camera.
        EXPECT_FLOAT_EQ(guest.transform().position().z, 0.01f * static_cast<float>(i));
    }
    // One path count per guest, in the order of activeCustomers. Comparing the two lists whole
    // also fails if a guest joins or leaves in between; the two seconds stay far below the desk's
    // patience of 21.5 s.
    std::vector<int> plans;
    for (CustomerController* guest : factory.activeCustomers()) {
        plans.push_back(AgentOf(*guest).pathsPlanned());
    }
    Seconds(2);
    std::vector<int> later;
    for (CustomerController* guest : factory.activeCustomers()) {
        later.push_back(AgentOf(*guest).pathsPlanned());
    }
    EXPECT_EQ(later, plans);
}

TEST_F(CustomerFactoryTest, TwoGuestsReachingTheirWaitPointsInReverseOrderSwapPlaces) {
    CustomerFactory& factory = Open({Entry(0.2f), Entry(0.5f)});
    // Each delay runs from the previous entry, so the second guest is due at 0.2 + 0.5 = 0.7 s.
    // Both must exist here because the next lines dereference them.
    Seconds(0.75);
    CustomerController& first = *GuestNo(1);
    CustomerController& second = *GuestNo(2);
    AgentOf(first).speed = 20;  // dawdles: the second guest gets to the desk first
    StepUntil([&] { return lines().queueCustomers().size() == 2; }, 10);
    // Places are handed out on joining the line, while both guests are still walking, so the order
    // here is that of arrival in the hall.
    EXPECT_EQ(lines().queueCustomers(), (std::vector<engine::ObjectId>{IdOf(first), IdOf(second)}));
    StepUntil([&] { return second.IsWaiting; }, 60 * 10);
    // The swap happens only because the first guest is still under way when the second one starts
    // to wait.
    EXPECT_FALSE(first.IsWaiting);
    EXPECT_EQ(lines().queueCustomers(), (std::vector<engine::ObjectId>{IdOf(second), IdOf(first)}));
    // The ids have changed places already; the new destinations are read a frame later.
    Frames(1);
    EXPECT_LT(DistanceToPlace(second, Reception::kCheckInHead, Reception::kInStep, 0), 0.5f);
    EXPECT_LT(DistanceToPlace(first, Reception::kCheckInHead, Reception::kInStep, 1), 0.5f);
    EXPECT_EQ(factory.GetQueueIndex(second.gameObject()), 0);
}

TEST_F(CustomerFactoryTest, TheFirstWaiterShowsTheRoomItWantsOnItsFrontClockOnce) {
    CustomerFactory& factory = Open({Entry(0.2f, 103), Entry(0.2f, 104)});
    StepUntil([&] { return !lines().queueCustomers().empty(); }, 60);
    CustomerController& head = *GuestNo(1);
    // Having a place in the line is not enough: neither the count nor the icon changes until the
    // guest really waits at the head.
    EXPECT_EQ(lines().totalQueueIn, 0);
    EXPECT_FALSE(head.activeProp);
    StepUntil([&] { return head.IsWaiting; }, 60 * 10);
    Frames(1);
    EXPECT_EQ(head.clock(), head.clockFront.get());
    ASSERT_TRUE(head.activeProp);
    // The icon's product id is the entry's roomId, 103. Open registers a product template for this
    // id, without which there would be no icon to compare.
    EXPECT_EQ(head.activeProp->GetComponent<HotelProduct>()->FoodId(), 103);
    EXPECT_EQ(head.activeProp->parent(), &head.gameObject());
    // The second waiter is not at the head: its clock stays at the back, with nothing shown.
    StepUntil([&] { return lines().waitingCustomers().size() == 2; }, 60 * 10);
    // Gives an icon shown by mistake a few frames to turn up before its absence is checked.
    Frames(5);
    EXPECT_EQ(GuestNo(2)->clock(), GuestNo(2)->clockBack.get());
    EXPECT_FALSE(GuestNo(2)->activeProp);
    // Two guests wait by now, yet the count stands at one.
    EXPECT_EQ(factory.lines.totalQueueIn, 1);
}

struct CheckInTapCase {
    const char* name;
    std::vector<RoomState> rooms;
    // True when no room in the case is Idle. A dirty room counts as taken: Occupied with Dirt
    // brings the bubble, Occupied with Idle does not.
    bool noRoomBubble;
};

class CheckInTapTest : public CustomerFactoryTest,
                       public ::testing::WithParamInterface<CheckInTapCase> {};

TEST_P(CheckInTapTest, TheTapLightsTheRoomsForTwoSecondsAndSaysWhenNoneIsFree) {
    // The rooms are in the scene before Open switches the spawner on; nothing here hands them to
    // it directly.
    std::vector<RestRoom*> rooms;
    for (RoomState state : GetParam().rooms) {
        // Kept inactive: only their state and highlight matter here.
        engine::GameObject& object = scene().CreateRoot("Room", false);
        auto& room = object.AddComponent<RestRoom>();
        room.fxRoom = engine::Ref<engine::GameObject>(object.CreateChild("Highlight", false));
        room.state = state;
        rooms.push_back(&room);
    }
    CustomerFactory& factory = Open({Entry(0.2f)});
    factory.OnSelectCheckInLine();  // nobody waits yet: nothing happens
    EXPECT_FALSE(factory.isRoomEffectActive);
    StepUntil([&] { return GuestNo(1) && GuestNo(1)->IsWaiting; }, 60 * 10);
    // Waiting alone does not select a guest; the tap below does.
    EXPECT_EQ(factory.ActiveCustomer(), nullptr);

    factory.OnSelectCheckInLine();
    EXPECT_TRUE(factory.isRoomEffectActive);
    EXPECT_EQ(factory.ActiveCustomer(), GuestNo(1));
    // The taken rooms light up too, so the highlight does not tell which room is free.
    for (RestRoom* room : rooms) {
        EXPECT_TRUE(room->focusShown());
    }
    const bool bubble =
        std::any_of(clerk_->shownBubbles().begin(), clerk_->shownBubbles().end(),
                    [](const auto& shown) { return shown.type == BubbleType::NOROOM; });
    EXPECT_EQ(bubble, GetParam().noRoomBubble);

    Seconds(CustomerFactory::kRoomEffectSeconds - kFrame);
    EXPECT_TRUE(factory.isRoomEffectActive);
    Frames(2);
    EXPECT_FALSE(factory.isRoomEffectActive);
    // The selection lapses together with the highlight, so a guest not given a room in time has to
    // be tapped for again.
    EXPECT_EQ(factory.ActiveCustomer(), nullptr);
    for (RestRoom* room : rooms) {
        EXPECT_FALSE(room->focusShown());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, CheckInTapTest,
    ::testing::Values(CheckInTapCase{"AllTaken", {RoomState::Occupied, RoomState::Dirt}, true},
                      CheckInTapCase{"OneFree", {RoomState::Occupied, RoomState::Idle}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerFactoryTest, TappingAnEmptyCheckOutLineDoesNothing) {
    // Only the second entry sets preCheckIn, so only that guest is routed to the check-out line.
    // It is due at 6.2 s, which leaves the first guest time to reach the desk alone.
    CustomerFactory& factory = Open({Entry(0.2f), Entry(6.0f, 101, 0, 1)});
    RouteToCheckOut();
    // Declared before the subscription that holds its address, and therefore destroyed after it.
    PositionLog checkouts;
    const auto heard =
        MessageManager::instance(eng())->Subscribe(VekMessageType::OnCustomerCheckout, &checkouts);
    StepUntil([&] { return GuestNo(1) && GuestNo(1)->IsWaiting; }, 60 * 10);
    ASSERT_EQ(GuestNo(2), nullptr);
    factory.OnSelectCheckOutLine();  // a check-in guest waits, the check-out line is empty
    StepUntil([&] { return !lines().queueOutCustomers().empty(); }, 60 * 5);
    factory.OnSelectCheckOutLine();  // a guest heads for the line but does not wait there yet
    Frames(30);
    EXPECT_TRUE(checkouts.positions.empty());
    EXPECT_TRUE(GuestNo(1)->IsWaiting);
    // Still PreCheckIn: a tap on the check-out line must not serve the guest waiting in the other
    // one.
    EXPECT_EQ(GuestNo(1)->state, CustomerState::PreCheckIn);
    EXPECT_EQ(GuestNo(2)->state, CustomerState::PreCheckOut);
    EXPECT_EQ(game_->coinGain, 0);
}

class CheckOutTest : public CustomerFactoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(CheckOutTest, APayingGuestLeavesThroughTheAfterCheckOutStationOnlyWhenItHasAPostOrder) {
    const int postOrder = GetParam();
    // The router turns this guest into one that has stayed and owes 30 coins; postOrder alone
    // decides whether it visits the station after paying.
    CustomerFactory& factory = Open({Entry(0.2f, 101, postOrder, 1)});
    RouteToCheckOut();
    auto& station = scene().CreateRoot("Souvenirs").AddComponent<FakeAfterCheckOut>();
    factory.AfterCheckOutMachine = RoleRef<IAfterCheckOutMachine>(station);
    PositionLog checkouts;
    const auto heard =
        MessageManager::instance(eng())->Subscribe(VekMessageType::OnCustomerCheckout, &checkouts);
    StepUntil([&] { return GuestNo(1) && GuestNo(1)->IsWaiting; }, 60 * 10);
    CustomerController& guest = *GuestNo(1);
    ASSERT_EQ(lines().waitingOutCustomers(), std::vector<engine::ObjectId>{IdOf(guest)});
    Frames(1);
    // At the head of the check-out line the guest shows the bill over its front clock.
    EXPECT_EQ(guest.clock(), guest.clockFront.get());
    ASSERT_TRUE(guest.activeProp);
    EXPECT_EQ(guest.activeProp->GetComponent<HotelProduct>()->FoodId(), CustomerFactory::kBillItem);

    factory.OnSelectCheckOutLine();
    factory.OnSelectCheckOutLine();  // a second tap finds nobody left to serve
    // State, animation, coins and message all change at the tap itself; only the walk away waits
    // for kCheckOutSeconds. Two taps still give 30 coins, not 60.
    EXPECT_EQ(guest.state, CustomerState::AfterCheckOut);
    EXPECT_EQ(guest.lastAnimation(), CustomerController::LEAVE);
    EXPECT_EQ(game_->coinGain, 30);
    EXPECT_EQ(checkouts.positions.size(), 1u);
    EXPECT_TRUE(lines().waitingOutCustomers().empty());

    Seconds(CustomerFactory::kCheckOutSeconds - kFrame);
    EXPECT_TRUE(station.taken.empty());
    EXPECT_EQ(factory.totalCompletedCustomer, 0);
    Frames(2);
    EXPECT_EQ(station.taken.size(), postOrder > 0 ? 1u : 0u);
    float nearestToStation = 1e9f;
    StepUntil(
        [&] {
            // Looked up anew on each step, because the guest is destroyed on its way out and the
            // earlier reference may then dangle.
            if (CustomerController* walking = GuestNo(1)) {
                nearestToStation = std::min(
                    nearestToStation,
                    engine::Vec3::Distance(walking->transform().position(), station.place));
            }
            return factory.totalCompletedCustomer == 1;
        },
        60 * 30);
    // The station lies at (100, 300) and the exit at (790, 390). A straight walk from the
    // check-out head at (420, 200) to the exit never comes within 300 units of the station, so a
    // distance below 1 proves a visit.
    EXPECT_EQ(nearestToStation<1.0f, postOrder> 0);
    EXPECT_EQ(game_->coinGain, 30);
}

INSTANTIATE_TEST_SUITE_P(PostOrder, CheckOutTest, ::testing::Values(0, 1));

struct GreetCase {
    const char* name;
    VekMessageType message;
    // Scaled by the design unit of 40: an offset of 0.1 is 4 world units and still greets, 0.5 is
    // 20 units and does not.
    float offDesk;  // design units from the clerk's place
    bool busy;
    bool greets;
};

class GreetingTest : public CustomerFactoryTest, public ::testing::WithParamInterface<GreetCase> {};

// A task that keeps the clerk busy for good.
class Chore : public Command {
public:
    Chore() : Command("Chore") {}
    void Execute(engine::GameObject&) override {}
    bool IsCompleted() override { return false; }
};

TEST_P(GreetingTest, TheClerkGreetsOnlyAtTheDeskAndFree) {
    const GreetCase& c = GetParam();
    // With no guest entries, no guest can cause a greeting; the message sent below is what the
    // clerk reacts to.
    Open({});
    Frames(2);
    engine::NavAgent& agent = *clerk_->navAgent;
    const engine::Vec2 at =
        Reception::kClerkPos.xy() + engine::Vec2{c.offDesk * Reception::kUnit, 0};
    agent.Warp(at);
    // The destination moves along with the clerk, so that no earlier target draws it back to the
    // desk.
    agent.SetDestination(at);
    // Fills the clerk's queue until it refuses more. The loop ends only because a Chore never
    // completes and so never frees a slot.
    while (c.busy && clerk_->CanTakeCommand()) {
        clerk_->AddCommand(std::make_unique<Chore>());
    }
    Frames(2);
    Send(Message::WithPosition(c.message, {500, 200, 0}));
    // The greeting starts in a later frame, not inside the send; this also shows that the clerk
    // was not greeting beforehand.
    EXPECT_NE(clerk_->lastAnimation(), AssistantCharacter::GREET);
    Frames(4);
    EXPECT_EQ(clerk_->lastAnimation() == AssistantCharacter::GREET, c.greets);
}

INSTANTIATE_TEST_SUITE_P(
    Clerk, GreetingTest,
    ::testing::Values(
        GreetCase{"BecameFirst", VekMessageType::OnCustomerBecameFirst, 0.1f, false, true},
        GreetCase{"CheckIn", VekMessageType::OnCustomerCheckin, 0, false, true},
        GreetCase{"CheckOut", VekMessageType::OnCustomerCheckout, 0, false, true},
        GreetCase{"AwayFromTheDesk", VekMessageType::OnCustomerBecameFirst, 0.5f, false, false},
        GreetCase{"Busy", VekMessageType::OnCustomerCheckin, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
