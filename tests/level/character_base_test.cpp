/*
 * Checks the ring in which a character keeps its waiting commands and the loop that takes them off
 * and starts them. An inactive character runs no loop, so the tests of the ring alone use one and
 * add and pop by hand. A spawned guest is active and starts at most one command a frame, so the
 * other tests count frames and look at the active command and the animations played. The last test
 * compares hashes of that same state.
 */
#include "level/character_base.hpp"

#include <gtest/gtest.h>

#include "engine/automation/state_hasher.hpp"
#include "engine/log/log.hpp"
#include "level/animate_command.hpp"
#include "level/level_command_test.hpp"
#include "level/null_command.hpp"
#include "level/wait_command.hpp"

namespace velmora::testing {
namespace {

// The animation name serves as a label: tests read it back from the command to see which one came
// off the ring.
std::unique_ptr<Command> Anim(const char* name) {
    return std::make_unique<AnimateCommand>(name, false);
}

using CharacterBaseTest = LevelCommandTest;

TEST_F(CharacterBaseTest, AFullRingKeepsWhatItHoldsAndDropsTheNextWithAnError) {
    struct Case {
        int commandLength;  // 0: the guests' default
        int kept;
    };
    for (const Case c : {Case{4, 4}, Case{0, 8}}) {
        SCOPED_TRACE(c.commandLength);
        // Inactive, so that its loop takes nothing off the ring.
        engine::GameObject& object = scene().CreateRoot("Waiting", false);
        TestGuest& guest = object.AddComponent<TestGuest>();
        // With 0 the setting is left alone, and the guest must then come out with its default of 8
        // slots.
        if (c.commandLength > 0) {
            guest.commandLength = c.commandLength;
        }
        for (int i = 0; i < c.kept; ++i) {
            ASSERT_TRUE(guest.CanAddCommand()) << i;
            ASSERT_TRUE(guest.AddCommand(Anim(std::to_string(i).c_str()))) << i;
        }
        EXPECT_EQ(guest.capacity(), c.kept);
        EXPECT_FALSE(guest.CanAddCommand());
        engine::ScopedLogCapture log(engine::LogLevel::Error);
        EXPECT_FALSE(guest.AddCommand(Anim("late")));
        EXPECT_TRUE(log.Contains("Waiting: command ring full"));
        for (int i = 0; i < c.kept; ++i) {
            // The refused command must have pushed nothing out: the kept ones come off in the
            // order they went in, and after them the ring is empty and gives null.
            auto command = guest.PopCommand();
            ASSERT_TRUE(command);
            EXPECT_EQ(static_cast<AnimateCommand&>(*command).anim, std::to_string(i));
        }
        EXPECT_FALSE(guest.CanPopCommand());
        EXPECT_EQ(guest.PopCommand(), nullptr);
    }
}

// A character whose ring is commandLength × commandRatio slots, as the clerk's is.
class TestClerk : public TestGuest {
protected:
    int CommandCapacity() const override { return commandLength * commandRatio; }
};

TEST_F(CharacterBaseTest, ARingTakesItsSizeFromTheSettingsWhenItBecomesActiveEmpty) {
    engine::GameObject& object = scene().CreateRoot("Clerk", false);
    TestClerk& clerk = object.AddComponent<TestClerk>();
    // Set while the object is off, since the ring takes its size on activation: 4 × 2 = 8.
    clerk.commandLength = 4;
    clerk.commandRatio = 2;
    object.SetActive(true);
    EXPECT_EQ(clerk.capacity(), 8);

    object.SetActive(false);
    // The new size would be 4, but a command is added before the next activation, and making the
    // ring anew would lose it.
    clerk.commandRatio = 1;
    clerk.AddCommand(Anim("kept"));
    Frames(3);  // no loop runs while the character is inactive
    EXPECT_EQ(clerk.activeCommand(), nullptr);
    EXPECT_TRUE(clerk.CanPopCommand());
    object.SetActive(true);  // a command waits: the ring stays as it was
    EXPECT_EQ(clerk.capacity(), 8);
    // Activation starts the waiting command without a frame in between, which leaves the ring
    // empty for the next change of size.
    EXPECT_EQ(clerk.activeCommand()->name, "Animate");

    object.SetActive(false);
    object.SetActive(true);  // empty now: made again at the new size
    EXPECT_EQ(clerk.capacity(), 4);
}

TEST_F(CharacterBaseTest, TheRingWrapsAroundInOrderAndClearsToSlotZero) {
    engine::GameObject& object = scene().CreateRoot("Waiting", false);
    TestGuest& guest = object.AddComponent<TestGuest>();
    guest.commandLength = 4;
    for (const char* name : {"a", "b", "c"}) {
        guest.AddCommand(Anim(name));
    }
    EXPECT_EQ(static_cast<AnimateCommand&>(*guest.PopCommand()).anim, "a");
    EXPECT_EQ(static_cast<AnimateCommand&>(*guest.PopCommand()).anim, "b");
    for (const char* name : {"d", "e", "f"}) {
        ASSERT_TRUE(guest.AddCommand(Anim(name))) << name;
    }
    EXPECT_EQ(guest.firstIndex(), 2);
    EXPECT_EQ(guest.lastIndex(), 2);  // wrapped: slots 3, 0 and 1 took d, e and f
    // Both indices are 2 and the ring is full; after the clearing below both are 0 and it is
    // empty. Equal indices alone therefore do not tell the two apart.
    EXPECT_FALSE(guest.CanAddCommand());
    for (const char* name : {"c", "d", "e", "f"}) {
        auto command = guest.PopCommand();
        ASSERT_TRUE(command) << name;
        EXPECT_EQ(static_cast<AnimateCommand&>(*command).anim, name);
    }

    guest.AddCommand(Anim("g"));
    guest.ClearCommands();
    EXPECT_EQ(guest.firstIndex(), 0);
    EXPECT_EQ(guest.lastIndex(), 0);
    EXPECT_FALSE(guest.CanPopCommand());
}

TEST_F(CharacterBaseTest, NullBeforeAnimateStartsTheAnimationOneFrameLater) {
    for (const bool withNull : {false, true}) {
        SCOPED_TRACE(withNull);
        TestGuest& guest = Spawn({10, 50});
        Frames(1);
        if (withNull) {
            guest.AddCommand(std::make_unique<NullCommand>());
        }
        guest.AddCommand(std::make_unique<AnimateCommand>("Greet", true));
        // A null command uses up one frame's start, so the animation begins on frame 2 instead of
        // 1.
        const int frame = FramesUntil([&] { return guest.PlayedCount("Greet") == 1; }, 10);
        EXPECT_EQ(frame, withNull ? 2 : 1);
        if (withNull) {
            EXPECT_EQ(guest.activeCommand()->name, "Animate");
        }
    }
}

TEST_F(CharacterBaseTest, IdlePlaysOnceEachTimeTheRingRunsDry) {
    TestGuest& guest = Spawn({10, 50});
    EXPECT_EQ(guest.PlayedCount(CharacterBase::IDLE), 1);  // the loop starts on activation
    Frames(30);
    EXPECT_EQ(guest.PlayedCount(CharacterBase::IDLE), 1);
    EXPECT_TRUE(guest.isIdle());

    guest.AddCommand(std::make_unique<NullCommand>());
    guest.AddCommand(std::make_unique<NullCommand>());
    // Each null command takes a frame. Only the third turn finds the ring empty and plays the idle
    // animation, once, however long the guest then waits.
    Frames(2);  // one start a frame
    EXPECT_FALSE(guest.isIdle());
    EXPECT_EQ(guest.PlayedCount(CharacterBase::IDLE), 1);
    Frames(1);
    EXPECT_EQ(guest.PlayedCount(CharacterBase::IDLE), 2);
    Frames(30);
    EXPECT_EQ(guest.PlayedCount(CharacterBase::IDLE), 2);
}

TEST_F(CharacterBaseTest, TheActiveCommandIsClearedOnlyWhileItIsTheOneThatStarted) {
    TestGuest& guest = Spawn({10, 50});
    guest.AddCommand(std::make_unique<WaitCommand>(nullptr, WaitTimes{10, 7, 4}));
    guest.AddCommand(Anim("Next"));
    Frames(1);
    ASSERT_EQ(guest.activeCommand()->name, "Wait");
    // The serial names this very command, so that an ending meant for it cannot clear another one
    // that has started since.
    const std::uint64_t wait = guest.activeCommand()->serial();
    EXPECT_FALSE(guest.ClearActiveCommandIf(wait + 1));
    Frames(5);
    EXPECT_EQ(guest.PlayedCount("Next"), 0);
    EXPECT_TRUE(guest.ClearActiveCommandIf(wait));
    // The slot is free at once, but the next command starts only with the following frame.
    EXPECT_EQ(guest.activeCommand(), nullptr);
    Frames(1);
    EXPECT_EQ(guest.PlayedCount("Next"), 1);
    EXPECT_FALSE(guest.ClearActiveCommandIf(wait));  // the next command is not the wait
    EXPECT_EQ(guest.activeCommand()->name, "Animate");
}

TEST_F(CharacterBaseTest, AGuestServedAsItsWaitStartsMovesOnTheNextFrame) {
    TestGuest& guest = Spawn({10, 50});
    // Set before the wait starts, so the wait is over in the frame it begins. It is still recorded
    // as started, and the next command has to wait for another frame.
    guest.served = true;
    guest.AddCommand(std::make_unique<WaitCommand>(nullptr, WaitTimes{10, 7, 4}));
    guest.AddCommand(Anim("Next"));
    Frames(1);
    EXPECT_EQ(guest.waits.size(), 1u);
    EXPECT_EQ(guest.activeCommand(), nullptr);
    EXPECT_EQ(guest.PlayedCount("Next"), 0);
    Frames(1);
    EXPECT_EQ(guest.PlayedCount("Next"), 1);
}

TEST_F(CharacterBaseTest, AgentsStartWithTheirOwnPositionAsDestination) {
    TestGuest& guest = Spawn({30, 40});
    engine::NavAgent& agent = AgentOf(guest);
    ASSERT_TRUE(agent.hasDestination());
    EXPECT_EQ(agent.destination(), (engine::Vec2{30, 40}));
}

TEST_F(CharacterBaseTest, TheStateHashFollowsTheRingAndTheActiveCommand) {
    // Uses a fresh hasher for each call, so results depend only on the character and can be
    // compared.
    auto hash = [](const CharacterBase& c) {
        engine::StateHasher hasher;
        c.HashState(hasher);
        return hasher.Finish();
    };
    TestGuest& a = Spawn({10, 50});
    TestGuest& b = Spawn({10, 50});
    for (TestGuest* g : {&a, &b}) {
        g->AddCommand(std::make_unique<NullCommand>());
        g->AddCommand(Anim("x"));
    }
    EXPECT_EQ(hash(a), hash(b));
    // b now has one slot more in use than a.
    b.AddCommand(std::make_unique<NullCommand>());
    EXPECT_NE(hash(a), hash(b));
    a.AddCommand(Anim("y"));
    EXPECT_NE(hash(a), hash(b));  // same slots taken, another command in the last

    // Nothing is added after this; the hash must change merely because a command moves from the
    // ring to the active place.
    const std::uint64_t before = hash(a);
    Frames(1);  // the null command becomes active
    EXPECT_NE(hash(a), before);
}

}  // namespace
}  // namespace velmora::testing
