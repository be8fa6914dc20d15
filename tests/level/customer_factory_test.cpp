/*
 * Checks how CustomerFactory lets guests in, sets them up and takes them out again, and how it
 * finds the stations on their route. Most tests open a level with chosen entries, let time pass
 * and compare the spawned and completed totals with the reception's lines. Stations to be
 * discovered and the lost count are set up before Open, which switches the spawner on and starts
 * the game. The entrance cap ties the tests together: a guest holds a place while it is in
 * uncheckedCustomer, and the next entry comes in only once a place is free.
 */
#include "level/customer_factory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "data/boost_type.hpp"
#include "data/pass_helper_controller.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/trigger_body.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_factory_test.hpp"
#include "level/guest_object.hpp"
#include "level/hotel_product.hpp"
#include "level/wait_command.hpp"
#include "stations/i_after_order_machine.hpp"
#include "stations/i_pre_order_machine.hpp"
#include "stations/machine_base.hpp"

namespace velmora::testing {
namespace {

// A station that plays the given route roles and does nothing else.
template <class... Roles>
class RoleStation : public MachineBase, public Roles... {
public:
    void Work() override {}
    void CompleteWork() override {}
    void OnSelect() override {}
    const char* KindName() const override { return "RoleStation"; }
    // This one override answers for every role in Roles, since they declare the same function.
    void TakeCustomer(engine::GameObject&) override {}
};

// Plays a role without being a station: the spawner does not look at it.
class NotAStation : public engine::Component, public IAfterOrderMachine {
public:
    // Plays a route role but does not derive from MachineBase, which is what keeps it out of the
    // spawner's search.
    void TakeCustomer(engine::GameObject&) override {}
};

template <class T>
T& InactiveRoot(engine::Scene& scene) {
    return scene.CreateRoot("Station", false).AddComponent<T>();
}

// Delays add up from one entry to the next: five entries of 0.5 s are due at 0.5, 1, 1.5, 2 and
// 2.5 s, if the cap allows.
std::vector<CustomerData> Entries(int count, float appearDelay) {
    return std::vector<CustomerData>(static_cast<std::size_t>(count), Entry(appearDelay));
}

TEST_F(CustomerFactoryTest, TheFifthGuestWaitsForOneToLeaveTheCheckInLineHoweverShortItsDelay) {
    // The fifth entry is due at 2.5 s, so by 20 s only the cap of 4 can be holding it back. The
    // first guest cannot have given up by then, as its patience at the desk is 3.5 + 10 + 8 = 21.5
    // s.
    CustomerFactory& factory = Open(Entries(5, 0.5f), 4);
    // The four first guests wait at the desk; the fifth entry's half second is long gone.
    Seconds(20);
    EXPECT_EQ(factory.totalSpawnedCustomer, 4);
    EXPECT_EQ(GuestNo(5), nullptr);
    EXPECT_EQ(lines().waitingCustomers().size(), 4u);
    // The first guest's patience runs out and it walks off: only then may the fifth come in.
    StepUntil([&] { return lines().uncheckedCustomer().size() < 4; }, 60 * 20);
    EXPECT_EQ(factory.totalSpawnedCustomer, 4);
    // The place is freed in one frame and filled in the next, so the total is still 4 just before
    // this step.
    Frames(1);
    EXPECT_EQ(factory.totalSpawnedCustomer, 5);
    ASSERT_NE(GuestNo(5), nullptr);
    EXPECT_EQ(lines().uncheckedCustomer().size(), 4u);
}

struct CapCase {
    const char* name;
    int levelCap;
    int lostCount;
    // Written into the helper list at index lostCount, which therefore has to lie inside the list.
    int helperMaxQueue;  // the pass helper's entry for lostCount
    int expected;
};

class EntranceCapTest : public CustomerFactoryTest,
                        public ::testing::WithParamInterface<CapCase> {};

TEST_P(EntranceCapTest, AsManyGuestsComeInAsTheCapAllowsAndNoMore) {
    const CapCase& c = GetParam();
    record().lostCount = c.lostCount;
    auto& helpers = PassHelperController::Instance(eng())->passHelpers.passHelpers;
    ASSERT_GT(helpers.size(), static_cast<std::size_t>(c.lostCount));
    helpers[static_cast<std::size_t>(c.lostCount)].maxQueue = c.helperMaxQueue;
    // Nine entries exceed the largest expected cap, 6, so the cap and not the end of the list
    // stops the spawning. All nine are due within 1.8 s.
    CustomerFactory& factory = Open(Entries(9, 0.2f), c.levelCap);
    EXPECT_EQ(factory.EntranceCap(), c.expected);
    // Well within the desk's patience, so nobody has left yet.
    Seconds(8);
    EXPECT_EQ(factory.totalSpawnedCustomer, c.expected);
    EXPECT_EQ(static_cast<int>(lines().uncheckedCustomer().size()), c.expected);
}

// With guests lost, the helper's value replaces the level's instead of being combined with it: 6
// wins over 4, and 2 wins over 5, which neither a maximum nor a minimum would give. With nothing
// lost, the level's 4 stands.
INSTANTIATE_TEST_SUITE_P(Caps, EntranceCapTest,
                         ::testing::Values(CapCase{"LevelCap", 4, 0, 0, 4},
                                           CapCase{"HelperWins", 4, 2, 6, 6},
                                           CapCase{"HelperBelowLevel", 5, 3, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerFactoryTest, GuestsAvoidLooksOnScreenUntilEveryLookIsTaken) {
    CustomerFactory& factory = Open(Entries(3, 0.2f), 4, {7, 8});
    Seconds(1);
    ASSERT_EQ(factory.totalSpawnedCustomer, 3);
    // Compared as a set, because either look may come first.
    const std::set<int> firstTwo{GuestNo(1)->id, GuestNo(2)->id};
    EXPECT_EQ(firstTwo, (std::set<int>{7, 8}));
    // Both looks are on screen: the third guest wears one of them again.
    EXPECT_TRUE(firstTwo.count(GuestNo(3)->id));
    // Open pairs looks with sprites by position in the list, so look 7 gets the first sprite and
    // look 8 the second. Id and sprite have to come from the same template.
    EXPECT_EQ(GuestNo(3)->gameObject().GetComponentInChildren<engine::SpriteRenderer>()->sprite,
              GuestNo(3)->id == 7 ? "guest_business" : "guest_elder");
}

TEST_F(CustomerFactoryTest, AGuestCarriesItsEntryAndTheLevelsRulesAndHeadsForTheLineNextFrame) {
    record().lostCount = 1;  // the fixture's helper entry 1 adds 2 s to the first phase
    LevelDataController::Instance(eng())->boosts = {BoostType::DoubleCoin};
    CustomerFactory& factory = Open({Entry(1.0f, 104)});
    // Stops one frame short of the entry's delay of 1 s; the guest then has three steps in which
    // to appear.
    Seconds(1.0 - 1.0 / 60);
    EXPECT_EQ(GuestNo(1), nullptr);
    StepUntil([&] { return GuestNo(1) != nullptr; }, 3);
    CustomerController& guest = *GuestNo(1);
    EXPECT_EQ(guest.state, CustomerState::Start);
    EXPECT_EQ(guest.customerData.roomId, 104);
    // Hotel 9 and level 3 are the chapter and id that Open gives its level.
    EXPECT_EQ(guest.rules.hotel, 9);
    EXPECT_EQ(guest.rules.level, 3);
    EXPECT_EQ(guest.rules.greenTimePlus, 2.0f);
    EXPECT_EQ(guest.rules.coinMultiplier, 2.0f);
    EXPECT_EQ(guest.rules.designUnit, Reception::kUnit);
    // The casts name the interface part of each object, the address which the guest's references
    // hold.
    EXPECT_EQ(guest.counters.get(), static_cast<ILevelCounters*>(game_));
    EXPECT_EQ(guest.spawner.get(), static_cast<ICustomerSpawner*>(&factory));
    // A new guest is in the hall but in no line: it stays in Start for its first frame and joins
    // the line only after turning to PreCheckIn.
    EXPECT_TRUE(lines().queueCustomers().empty());
    Frames(1);
    EXPECT_EQ(guest.state, CustomerState::PreCheckIn);
    StepUntil([&] { return !lines().queueCustomers().empty(); }, 2);
    EXPECT_EQ(lines().queueCustomers(), std::vector<engine::ObjectId>{IdOf(guest)});
}

struct SecondChanceCase {
    const char* name;
    std::vector<int> rooms;     // the level's entries: the first after 1 s, then 4 s apart
    std::vector<int> expected;  // the rooms of the guests in the order they came
};

class SecondChanceTest : public CustomerFactoryTest,
                         public ::testing::WithParamInterface<SecondChanceCase> {};

// Four entries are due at 1, 5, 9 and 13 s. The extra pass starts at 1.5 s and keeps the same
// delays, so its guests come at 2.5, 6.5 and 10.5 s. Merged, that gives 101, 101, 102, 102, 103,
// 103, 104. With two entries, the third extra guest starts the list again at 101.
TEST_P(SecondChanceTest, ThreeExtraGuestsReplayTheFirstEntriesBesideTheRunningPass) {
    const SecondChanceCase& c = GetParam();
    std::vector<CustomerData> entries;
    for (std::size_t i = 0; i < c.rooms.size(); ++i) {
        entries.push_back(Entry(i == 0 ? 1.0f : 4.0f, c.rooms[i]));
    }
    // A cap of 10 is above the seven guests of the longest case, so the entrance never delays
    // anyone and the order depends on the delays alone.
    CustomerFactory& factory = Open(entries, 10);
    Seconds(1.5);
    ASSERT_EQ(factory.totalSpawnedCustomer, 1);  // the level's pass is still under way
    factory.SpawnCustomers(3);
    Seconds(15);
    std::vector<int> rooms;
    // Stops at the first missing number, so every guest must still be there. At 16.5 s nobody has
    // used up the 21.5 s of patience.
    for (int n = 1; CustomerController* guest = GuestNo(n); ++n) {
        rooms.push_back(guest->customerData.roomId);
    }
    EXPECT_EQ(rooms, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, SecondChanceTest,
    ::testing::Values(
        SecondChanceCase{"FourEntries", {101, 102, 103, 104}, {101, 101, 102, 102, 103, 103, 104}},
        SecondChanceCase{"TwoEntriesWrap", {101, 102}, {101, 101, 102, 102, 101}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerFactoryTest, DisposingAGuestFreesItsPlaceAtTheEntranceAndCountsItOnce) {
    CustomerFactory& factory = Open(Entries(3, 0.2f), 2);
    Seconds(6);
    ASSERT_EQ(factory.totalSpawnedCustomer, 2);
    CustomerController& first = *GuestNo(1);
    // Taken while the guest exists; the checks after its disposal need the id, not the object.
    const engine::ObjectId id = IdOf(first);
    factory.DisposeCustomer(first.gameObject());  // its destruction reports it again
    // The line and the entrance list let go of the guest at once, before its object is destroyed.
    EXPECT_EQ(lines().QueueIndex(id), -1);
    EXPECT_EQ(
        std::count(lines().uncheckedCustomer().begin(), lines().uncheckedCustomer().end(), id), 0);
    Frames(2);
    EXPECT_EQ(GuestNo(1), nullptr);
    // One, although the guest is reported twice: by the call above and by its destruction.
    // Counting both would make the level seem further along than it is.
    EXPECT_EQ(factory.totalCompletedCustomer, 1);
    EXPECT_EQ(factory.totalSpawnedCustomer, 3);
    EXPECT_EQ(factory.activeCustomers().size(), 2u);
}

TEST_F(CustomerFactoryTest, AtGameEndEveryGuestLeavesAndNothingIsCountedAfterwards) {
    CustomerFactory& factory = Open(Entries(6, 0.5f), 3);
    Seconds(8);
    ASSERT_EQ(factory.activeCustomers().size(), 3u);
    ASSERT_FALSE(lines().waitingCustomers().empty());
    // Five counters in one sum, taken just before the game ends, to be compared after the guests
    // have walked out.
    const int before = game_->coinGain + game_->likeGain + game_->happyGain + game_->guestOut +
                       game_->noServeCount;
    Send(Message(VekMessageType::OnGameEnd));
    EXPECT_TRUE(lines().queueCustomers().empty());
    EXPECT_TRUE(lines().waitingCustomers().empty());
    EXPECT_FALSE(factory.lineUpdaterRunning());
    // The guests still have to walk out after the lines are emptied, and each is counted as
    // completed on leaving.
    StepUntil([&] { return factory.activeCustomers().empty(); });
    EXPECT_EQ(factory.totalCompletedCustomer, 3);
    // Way past every patience and every remaining appear delay: still nothing moves.
    Seconds(40);
    EXPECT_EQ(factory.totalSpawnedCustomer, 3);
    EXPECT_EQ(factory.totalCompletedCustomer, 3);
    EXPECT_EQ(game_->coinGain + game_->likeGain + game_->happyGain + game_->guestOut +
                  game_->noServeCount,
              before);
}

TEST_F(CustomerFactoryTest, TheDeskWaitTakesTheDesksWorkTimeAtItsLevel) {
    struct Case {
        int deskId;
        int deskLevel;
        float firstPhase;
    };
    Open({});
    // The fixture's work times are 4, 3.5, 3, 2.5 and 2 s. Level 1 takes the first and level 2 the
    // second, while level 9 is past the end and takes the last. Desk 999 has no entry, so it falls
    // back to 10 s and logs an error. The later phases, 10 and 8 s, are the same in every case.
    for (const Case& c : {Case{Reception::kDeskId, 1, 4.0f}, Case{Reception::kDeskId, 2, 3.5f},
                          Case{Reception::kDeskId, 9, 2.0f}, Case{999, 1, 10.0f}}) {
        SCOPED_TRACE(c.deskLevel);
        record().GetItem(Reception::kDeskId)->level = c.deskLevel;
        factory_->receiptTableId = c.deskId;
        // Made anew in each round, so an error logged for one desk cannot count for another.
        const engine::ScopedLogCapture log(engine::LogLevel::Error);
        const auto wait = factory_->GetReceiptWaitCommand();
        EXPECT_EQ(wait->waitTimes, (WaitTimes{c.firstPhase, 10, 8}));
        EXPECT_EQ(log.Contains("no work times"), c.deskId != Reception::kDeskId);
    }
}

TEST_F(CustomerFactoryTest, AGuestSentToTheLinesInAnotherStateLeavesInsteadOfStanding) {
    CustomerFactory& factory = Open({Entry(0.2f, 101, 0, 1)});
    // The pre-check-in station forgets to set the state before handing the guest on.
    struct Careless : engine::Component, IPreCheckInMachine {
        engine::Ref<CustomerFactory> factory;
        void TakeCustomer(engine::GameObject& guest) override {
            // Hands the guest on still in its arrival state, where CheckOutRouter first sets
            // PreCheckOut. The lines have no place for such a guest.
            factory->TakeCustomer(*guest.GetComponent<CustomerController>());
        }
    };
    auto& careless = scene().CreateRoot("Careless").AddComponent<Careless>();
    careless.factory = engine::Ref<CustomerFactory>(factory);
    factory.PreCheckInMachine = RoleRef<IPreCheckInMachine>(careless);
    // Has to be capturing before the guest arrives at 0.2 s, as the error is logged during the
    // steps below.
    const engine::ScopedLogCapture log(engine::LogLevel::Error);
    Seconds(0.5);
    ASSERT_NE(GuestNo(1), nullptr);
    EXPECT_TRUE(log.Contains("it leaves instead"));
    EXPECT_TRUE(lines().queueCustomers().empty());
    StepUntil([&] { return factory.totalCompletedCustomer == 1; });
    // The guest must also give up its place at the entrance, or it would count against the cap for
    // good.
    EXPECT_TRUE(lines().uncheckedCustomer().empty());
}

TEST_F(CustomerFactoryTest, EachStationTakesTheFirstRouteRoleItPlaysAndALaterOneOfAKindWins) {
    // Inactive: only what they are matters here.
    auto& preCheckIn = InactiveRoot<RoleStation<IPreCheckInMachine>>(scene());
    // Plays two roles but ends up only as the pre-order station, the first it matches.
    auto& both = InactiveRoot<RoleStation<IPreOrderMachine, IAfterCheckOutMachine>>(scene());
    // Not kept in a variable: it is there to be replaced by the next station of the same kind, so
    // the order of creation matters.
    InactiveRoot<RoleStation<IAfterCheckOutMachine>>(scene());
    auto& lastAfterCheckOut = InactiveRoot<RoleStation<IAfterCheckOutMachine>>(scene());
    InactiveRoot<NotAStation>(scene());
    CustomerFactory& factory = Open({});
    EXPECT_EQ(factory.PreCheckInMachine.owner(), &preCheckIn);
    EXPECT_EQ(factory.PreOrderMachine.owner(), &both);
    EXPECT_EQ(factory.AfterCheckOutMachine.owner(), &lastAfterCheckOut);
    // Only NotAStation plays this role, so it stays empty.
    EXPECT_FALSE(factory.AfterOrderMachine);
}

TEST_F(CustomerFactoryTest, AGuestObjectIsBuiltInactiveWithItsLookAgentClocksAndIcons) {
    // No guests are needed, but Open also registers the product templates from which the icon for
    // 102 is made below.
    Open({});
    CustomerController* guest = BuildGuest({5, "guest_vip", 6}, scene(), {100, 200, 0.5f}, 80);
    ASSERT_NE(guest, nullptr);
    engine::GameObject& object = guest->gameObject();
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(object.transform().position(), (engine::Vec3{100, 200, 0.5f}));
    EXPECT_EQ(guest->id, 5);
    EXPECT_EQ(guest->commandLength, 6);
    // Speed is given in design units and scaled to the world, here by 80 and not by the fixture's
    // 40.
    EXPECT_FLOAT_EQ(object.GetComponent<engine::NavAgent>()->speed, kGuestSpeed * 80);
    EXPECT_NE(object.GetComponent<engine::TriggerBody>(), nullptr);
    EXPECT_EQ(guest->body->GetComponent<engine::SpriteRenderer>()->sprite, "guest_vip");
    for (RoundClockController* clock : {guest->clockFront.get(), guest->clockBack.get()}) {
        ASSERT_NE(clock, nullptr);
        for (const auto& face : clock->clocks) {
            EXPECT_TRUE(face);
        }
    }
    EXPECT_NE(guest->clockFront.get(), guest->clockBack.get());
    EXPECT_EQ(guest->happyStatus->GetComponent<engine::SpriteRenderer>()->sprite, "happy_marker");
    EXPECT_EQ(guest->coinBoost->GetComponent<engine::SpriteRenderer>()->sprite,
              "coin_boost_marker");
    EXPECT_EQ(guest->coinTextObj->name(), "CoinText");
    // The icon is built under the parent passed in, so it moves with the guest.
    engine::GameObject* icon = guest->productIcons(102, object);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<HotelProduct>()->FoodId(), 102);
    EXPECT_EQ(icon->parent(), &object);
}

}  // namespace
}  // namespace velmora::testing
