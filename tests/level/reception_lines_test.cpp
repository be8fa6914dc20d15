/*
 * Checks the reception's bookkeeping without a scene: ids and customer states go in, and the tests
 * read back who stands where. A guest typically joins a line first and the waiters once it reaches
 * its point, and that second step may reorder the line. Other tests cover the entrance cap, the
 * state hash, the guest a tap serves, and the picking of a customer look.
 */
#include "level/reception_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "engine/automation/state_hasher.hpp"
#include "engine/random/random.hpp"
#include "level/customer_look.hpp"

namespace velmora {
namespace {

using Id = ReceptionLines::Id;

constexpr Id kA{1, 1};
constexpr Id kB{2, 1};
constexpr Id kC{3, 1};

// PreCheckIn and PreCheckOut have separate lines, so kA and kB both hold index 0. Ordering belongs
// to neither, so kC is not added and its index is -1.
TEST(ReceptionLinesTest, GuestJoinsTheLineItsStateNames) {
    ReceptionLines lines;
    lines.AddToQueue(kA, CustomerState::PreCheckIn);
    lines.AddToQueue(kB, CustomerState::PreCheckOut);
    lines.AddToQueue(kC, CustomerState::Ordering);
    EXPECT_EQ(lines.queueCustomers(), std::vector<Id>{kA});
    EXPECT_EQ(lines.queueOutCustomers(), std::vector<Id>{kB});
    EXPECT_EQ(lines.QueueIndex(kA), 0);
    EXPECT_EQ(lines.QueueIndex(kB), 0);
    EXPECT_EQ(lines.QueueIndex(kC), -1);
}

TEST(ReceptionLinesTest, WaitersReachingTheirPointsInReverseOrderSwapSlots) {
    ReceptionLines lines;
    lines.AddToQueue(kA, CustomerState::PreCheckIn);
    lines.AddToQueue(kB, CustomerState::PreCheckIn);
    // kB joined second but reaches its point first, so it takes slot 0 and kA moves back to slot
    // 1. When kA arrives it is the second waiter and already stands in slot 1, so nothing moves.
    lines.AddToWaiting(kB, CustomerState::PreCheckIn);
    EXPECT_EQ(lines.queueCustomers(), (std::vector<Id>{kB, kA}));
    lines.AddToWaiting(kA, CustomerState::PreCheckIn);
    EXPECT_EQ(lines.queueCustomers(), (std::vector<Id>{kB, kA}));
    EXPECT_EQ(lines.QueueIndex(kA), 1);
}

TEST(ReceptionLinesTest, ReorderSkipsAWaiterNoLongerInTheLine) {
    ReceptionLines lines;
    lines.AddToQueue(kA, CustomerState::PreCheckIn);
    lines.AddToQueue(kB, CustomerState::PreCheckIn);
    lines.AddToWaiting(kA, CustomerState::PreCheckIn);
    lines.RemoveFromQueue(kA);  // served while its clock still runs
    lines.AddToQueue(kC, CustomerState::PreCheckIn);
    // The waiters are now kA, kC and the line is kB, kC. kA has no slot left to reorder, and kC,
    // second among the waiters, keeps slot 1 rather than passing kB.
    lines.AddToWaiting(kC, CustomerState::PreCheckIn);
    EXPECT_EQ(lines.queueCustomers(), (std::vector<Id>{kB, kC}));
    EXPECT_EQ(lines.waitingCustomers(), (std::vector<Id>{kA, kC}));
}

TEST(ReceptionLinesTest, LeavingTheWaitersShowsTheNextRequestAnew) {
    ReceptionLines lines;
    lines.AddToQueue(kA, CustomerState::PreCheckOut);
    lines.AddToWaiting(kA, CustomerState::PreCheckOut);
    lines.totalQueueIn = 1;
    lines.totalQueueOut = 1;
    // Only the counter of the line the guest waited in returns to 0; the check-in counter must
    // keep its 1.
    lines.RemoveFromWaiting(kA);
    EXPECT_EQ(lines.totalQueueIn, 1);
    EXPECT_EQ(lines.totalQueueOut, 0);
    EXPECT_TRUE(lines.waitingOutCustomers().empty());
}

TEST(ReceptionLinesTest, EntranceCapIsHeldUntilAGuestLeavesOrGoes) {
    ReceptionLines lines;
    for (const Id guest : {kA, kB}) {
        lines.AddToUnchecked(guest);
        lines.AddToQueue(guest, CustomerState::PreCheckIn);
        lines.AddToWaiting(guest, CustomerState::PreCheckIn);
    }
    EXPECT_FALSE(lines.HasRoomAtEntrance(2));
    EXPECT_TRUE(lines.HasRoomAtEntrance(3));
    // Leaving the waiters frees no place at the entrance, as kA is still unchecked.
    // RemoveEverywhere also takes kB off the unchecked guests, which brings the count from 2 to 1.
    lines.RemoveFromWaiting(kA);
    EXPECT_FALSE(lines.HasRoomAtEntrance(2));
    lines.RemoveEverywhere(kB);  // destroyed while in the line
    EXPECT_TRUE(lines.HasRoomAtEntrance(2));
    EXPECT_EQ(lines.queueCustomers(), std::vector<Id>{kA});
    EXPECT_TRUE(lines.waitingCustomers().empty());
    EXPECT_EQ(lines.QueueIndex(kB), -1);
}

TEST(ReceptionLinesTest, StateHashFollowsTheLines) {
    ReceptionLines a;
    ReceptionLines b;
    a.AddToQueue(kA, CustomerState::PreCheckIn);
    b.AddToQueue(kA, CustomerState::PreCheckOut);
    engine::StateHasher ha;
    engine::StateHasher hb;
    const auto key = [](ReceptionLines::Id id) { return std::int64_t{id.index}; };
    a.HashState(ha, key);
    b.HashState(hb, key);
    EXPECT_NE(ha.Finish(), hb.Finish());
}

TEST(ReceptionLinesTest, TapServesOnlyAHeadWaiterStandingInItsLine) {
    ReceptionLines lines;
    CustomerState stateA = CustomerState::PreCheckOut;
    // The lambda reads stateA by reference, so the later assignment changes the answer for kA
    // without touching the lines.
    const ReceptionLines::StateOf stateOf = [&](Id) { return stateA; };
    EXPECT_FALSE(lines.CheckOutTapTarget(stateOf).has_value());  // empty line
    lines.AddToWaiting(kA, CustomerState::PreCheckOut);
    EXPECT_FALSE(lines.CheckOutTapTarget(stateOf).has_value());  // waiting, not yet in the line
    lines.AddToQueue(kA, CustomerState::PreCheckOut);
    EXPECT_EQ(lines.CheckOutTapTarget(stateOf), kA);
    EXPECT_FALSE(lines.CheckInTapTarget(stateOf).has_value());
    stateA = CustomerState::AfterCheckOut;  // already served
    EXPECT_FALSE(lines.CheckOutTapTarget(stateOf).has_value());
}

TEST(CustomerLookTest, AvoidsLooksOnScreenAndReusesWhenAllAreShown) {
    engine::Random random(7);
    const std::vector<int> looks{10, 11, 12};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(PickCustomerLook(looks, {10, 12}, random), 11);
    }
    bool sawTen = false;
    // With all three looks on screen the pick falls back to the full list. The seed is fixed, so
    // the 40 draws are the same on each run.
    for (int i = 0; i < 40; ++i) {
        const auto look = PickCustomerLook(looks, {10, 11, 12, 11}, random);
        ASSERT_TRUE(look.has_value());
        EXPECT_NE(std::find(looks.begin(), looks.end(), *look), looks.end());
        sawTen = sawTen || *look == 10;
    }
    EXPECT_TRUE(sawTen);
    EXPECT_FALSE(PickCustomerLook({}, {}, random).has_value());
}

}  // namespace
}  // namespace velmora
