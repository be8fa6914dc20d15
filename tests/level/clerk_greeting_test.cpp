/*
 * Runs GreetGuest on a fake clerk for a table of desk and guest positions, and checks its return
 * value, how many greetings the clerk received and the flip flag passed. Positions are given in
 * design units and scaled to world units before the call.
 */
#include "level/clerk_greeting.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

class FakeClerk : public IReceptionClerk {
public:
    bool CanTakeCommand() const override { return free; }
    engine::Vec3 Position() const override { return position; }
    void Greet(bool isFlip) override { greetings.push_back(isFlip); }

    bool free = true;
    engine::Vec3 position;
    std::vector<bool> greetings;
};

struct GreetCase {
    bool free;
    float clerkX;  // design units
    float guestX;  // design units
    bool greets;
    bool isFlip;
};

class ClerkGreetingTest : public ::testing::TestWithParam<GreetCase> {};

TEST_P(ClerkGreetingTest, GreetsOnlyWhenFreeAndAtTheDesk) {
    const GreetCase c = GetParam();
    FakeClerk clerk;
    clerk.free = c.free;
    constexpr float kDesignUnit = 80.0f;  // world units
    clerk.position = engine::Vec3{c.clerkX, 2.0f, 0.0f} * kDesignUnit;
    const engine::Vec3 desk = engine::Vec3{1.0f, 2.0f, 0.0f} * kDesignUnit;
    const engine::Vec3 guest = engine::Vec3{c.guestX, 3.0f, 0.0f} * kDesignUnit;
    EXPECT_EQ(GreetGuest(clerk, desk, guest, kDesignUnit), c.greets);
    // Fatal on a mismatch, because the check below reads greetings[0].
    ASSERT_EQ(clerk.greetings.size(), c.greets ? 1u : 0u);
    if (c.greets) {
        EXPECT_EQ(clerk.greetings[0], c.isFlip);
    }
}

// A clerk at 1.15 is 12 world units from the desk (0.15 × 80) and still greets; at 1.3 it is 24
// away and does not.
INSTANTIATE_TEST_SUITE_P(Cases, ClerkGreetingTest,
                         ::testing::Values(GreetCase{true, 1.0f, 4.0f, true, true},
                                           GreetCase{true, 1.15f, -2.0f, true, false},
                                           GreetCase{true, 1.3f, 4.0f, false, false},
                                           GreetCase{false, 1.0f, 4.0f, false, false}));

}  // namespace
}  // namespace velmora
