/*
 * Queues level commands on a test guest and steps frames to see when each one starts and ends, and
 * what it does to fake stations, rooms and lines. Several tests queue an animation named Next
 * behind the command they watch, so its first play shows that the command has ended. Others
 * destroy the partner or the guest while commands are queued or running, which must neither block
 * the queue nor leave a reference to a dead object.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "level/add_to_queue_command.hpp"
#include "level/animate_command.hpp"
#include "level/dispose_command.hpp"
#include "level/level_command_test.hpp"
#include "level/move_command.hpp"
#include "level/move_to_queue_command.hpp"
#include "level/order_command.hpp"
#include "level/wait_command.hpp"
#include "level/wait_condition_command.hpp"
#include "level/work_command.hpp"

namespace velmora::testing {
namespace {

using engine::Vec3;

class CommandsTest : public LevelCommandTest {
protected:
    void QueueNext(TestGuest& guest) {
        guest.AddCommand(std::make_unique<AnimateCommand>("Next", false));
    }
    // Counts the frames until Next has played, so a result of 1 means that the watched command let
    // go of the queue at the very next frame.
    int FramesToNext(TestGuest& guest, int maxFrames = 60) {
        return FramesUntil([&] { return guest.PlayedCount("Next") == 1; }, maxFrames);
    }
};

TEST_F(CommandsTest, AWaitStartsTheGuestsPatienceAndEndsWhenItIsDone) {
    TestGuest& guest = Spawn({10, 50});
    engine::GameObject& desk = scene().CreateRoot("Desk");
    guest.AddCommand(std::make_unique<WaitCommand>(desk, WaitTimes{10, 7, 4}));
    QueueNext(guest);
    // Taken before any frame runs, so the check below sees only the idle play that the wait adds.
    const int idleBefore = guest.PlayedCount(CharacterBase::IDLE);
    Frames(1);
    ASSERT_EQ(guest.waits.size(), 1u);
    EXPECT_EQ(guest.waits[0], (WaitTimes{10, 7, 4}));
    EXPECT_EQ(guest.waitTarget.get(), &desk);
    EXPECT_EQ(guest.PlayedCount(CharacterBase::IDLE), idleBefore + 1);
    Frames(120);
    EXPECT_EQ(guest.PlayedCount("Next"), 0);
    guest.waitDone = true;
    EXPECT_EQ(FramesToNext(guest), 1);
}

TEST_F(CommandsTest, AConditionWaitClearsTheFlagAndEndsWhenItIsSet) {
    TestGuest& guest = Spawn({10, 50});
    guest.condition = true;  // left over from an earlier wait
    guest.AddCommand(std::make_unique<WaitConditionCommand>(guest));
    // No frame has been stepped yet: the flag is cleared as the command is built and added.
    // Otherwise the leftover true would end the wait at once.
    EXPECT_FALSE(guest.condition);
    QueueNext(guest);
    Frames(60);
    EXPECT_EQ(guest.PlayedCount("Next"), 0);
    guest.SetConditionWait(true);
    EXPECT_EQ(FramesToNext(guest), 1);
}

TEST_F(CommandsTest, WorkWaitsForTheStationsStepAndAnOrderHandsTheGuestToItsRoom) {
    TestGuest& guest = Spawn({10, 50});
    FakeStation& stove = Make<FakeStation>("Stove");
    FakeRoom& room = Make<FakeRoom>("Room_1");
    guest.AddCommand(std::make_unique<WorkCommand>(stove));
    guest.AddCommand(std::make_unique<OrderCommand>(room));
    Frames(1);
    EXPECT_EQ(stove.workCalls, 1);
    Frames(30);
    // The order is queued behind the work, so the room hears nothing until the stove's step is
    // done.
    EXPECT_EQ(room.orders, 0);
    stove.done = true;
    EXPECT_EQ(FramesUntil([&] { return room.orders == 1; }), 1);
    EXPECT_EQ(room.currentCustomer.get(), &guest.gameObject());
}

TEST_F(CommandsTest, AGuestJoinsAStationsQueueAndIsDisposedAtTheEndOfTheFrame) {
    TestGuest& guest = Spawn({10, 50});
    FakeStation& stall = Make<FakeStation>("Stall");
    guest.AddCommand(std::make_unique<AddToQueueCommand>(stall));
    guest.AddCommand(std::make_unique<DisposeCommand>());
    // The reference turns false when the object is destroyed, so it can still be asked after the
    // guest itself may no longer be touched.
    engine::Ref<engine::GameObject> object(guest.gameObject());
    Frames(1);
    ASSERT_EQ(stall.queue.size(), 1u);
    EXPECT_EQ(stall.queue[0].get(), object.get());
    // The guest has joined the queue but is still alive after the first frame. One frame later it
    // is gone, and the stall's entry, a reference too, is empty.
    EXPECT_TRUE(object);
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(stall.queue[0]);
}

TEST_F(CommandsTest, ACommandWhoseStationRoomOrLinesAreGoneEndsWithoutThem) {
    // The lambdas take the partner as a plain Component and cast it down unchecked, so each one
    // must match the type that the loop below builds for its name.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Command>(engine::Component&)> make;
    };
    const Case cases[] = {
        {"work",
         [](engine::Component& c) {
             return std::make_unique<WorkCommand>(static_cast<FakeStation&>(c));
         }},
        {"queue",
         [](engine::Component& c) {
             return std::make_unique<AddToQueueCommand>(static_cast<FakeStation&>(c));
         }},
        {"order",
         [](engine::Component& c) {
             return std::make_unique<OrderCommand>(static_cast<FakeRoom&>(c));
         }},
        {"line",
         [](engine::Component& c) {
             return std::make_unique<MoveToQueueCommand>(Vec3{12, 50, 3},
                                                         static_cast<FakeLines&>(c));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGuest& guest = Spawn({10, 50});
        engine::Component* partner = nullptr;
        if (std::string(c.name) == "order") {
            partner = &Make<FakeRoom>("Partner");
        } else if (std::string(c.name) == "line") {
            partner = &Make<FakeLines>("Partner");
        } else {
            partner = &Make<FakeStation>("Partner");
        }
        // Queued behind a wait while the partner is there; the partner goes before it runs.
        guest.AddCommand(std::make_unique<WaitCommand>(nullptr, WaitTimes{10, 7, 4}));
        guest.AddCommand(c.make(*partner));
        QueueNext(guest);
        eng().Destroy(&partner->gameObject());
        // Gives the destruction time to take effect while the wait still holds the command back.
        Frames(2);
        guest.waitDone = true;
        // The wait ends at the next poll, the command starts and ends, then the next one starts.
        const int frame = FramesToNext(guest);
        // The number of frames may differ between the commands, so a range is checked and not one
        // value.
        EXPECT_GE(frame, 2);
        EXPECT_LE(frame, 4);
    }
}

TEST_F(CommandsTest, AStationDestroyedMidWorkEndsTheWork) {
    TestGuest& guest = Spawn({10, 50});
    FakeStation& stove = Make<FakeStation>("Stove");
    guest.AddCommand(std::make_unique<WorkCommand>(stove));
    QueueNext(guest);
    Frames(10);
    ASSERT_EQ(stove.workCalls, 1);
    EXPECT_EQ(guest.PlayedCount("Next"), 0);
    eng().Destroy(&stove.gameObject());
    // Destroyed at the end of the next frame; the work is over at the poll after that.
    EXPECT_EQ(FramesToNext(guest), 2);
}

TEST_F(CommandsTest, AGuestDestroyedMidWalkLeavesNothingDangling) {
    TestGuest& guest = Spawn({10, 50});
    FakeStation& stall = Make<FakeStation>("Stall");
    FakeLines& lines = Make<FakeLines>("Reception");
    guest.AddCommand(std::make_unique<MoveToQueueCommand>(Vec3{150, 50, 3}, lines));
    // Queued behind the walk, so it has not started when the guest is destroyed, and the stall's
    // queue must stay empty.
    guest.AddCommand(std::make_unique<AddToQueueCommand>(stall));
    Frames(20);
    // The lines must already hold the guest here, or the check for an emptied reference below
    // would have no entry to read.
    ASSERT_EQ(lines.queued.size(), 1u);
    eng().Destroy(&guest.gameObject());
    Frames(60);
    EXPECT_FALSE(lines.queued[0]);
    EXPECT_TRUE(stall.queue.empty());
}

}  // namespace
}  // namespace velmora::testing
