/*
 * Checks how a guest's move commands start, walk and end, mostly by counting frames. A test queues
 * a move and often a marker command behind it, an animation or a piece of work; commands run in
 * order, so the frame in which the marker acts tells when the move ended. A move starts in the
 * first frame after it is queued and then covers about one unit per frame, so distances read
 * directly as frame counts.
 */
#include "level/move_command.hpp"

#include <gtest/gtest.h>

#include "level/animate_command.hpp"
#include "level/condition_move_command.hpp"
#include "level/level_command_test.hpp"
#include "level/move_to_queue_command.hpp"
#include "level/work_command.hpp"

namespace velmora::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class MoveCommandTest : public LevelCommandTest {
protected:
    // Queues `move` and then an animation "Arrived", and steps until it plays.
    int FramesToArrive(TestGuest& guest, std::unique_ptr<Command> move, int maxFrames = 600) {
        // The count includes the frame in which the move starts. The guest must not have played
        // "Arrived" before, or the wait cannot tell this arrival from that one.
        guest.AddCommand(std::move(move));
        guest.AddCommand(std::make_unique<AnimateCommand>("Arrived", false));
        return FramesUntil([&] { return guest.PlayedCount("Arrived") == 1; }, maxFrames);
    }
    static Vec2 At(TestGuest& guest) { return guest.gameObject().transform().position().xy(); }
};

TEST_F(MoveCommandTest, AMoveRunsToItsTargetAndEndsOnArrival) {
    TestGuest& guest = Spawn({10, 50});
    auto move = std::make_unique<MoveCommand>(Vec3{70, 50, 3});
    MoveCommand& command = *move;
    int starts = 0;
    command.onStartMoving = [&starts](engine::GameObject&) { ++starts; };
    // Starts in frame 1, walks 60 units from frame 2 on.
    const int frame = FramesToArrive(guest, std::move(move));
    // The move starts in frame 1 and covers its 60 units in frames 2 to 61, with one frame of
    // slack either way.
    EXPECT_GE(frame, 60);
    EXPECT_LE(frame, 62);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(guest.PlayedCount(CharacterBase::RUN), 1);
    EXPECT_NEAR(At(guest).x, 70, 0.2f);
}

TEST_F(MoveCommandTest, ATargetOffTheFloorIsMovedOntoItOnlyWhenNearIt) {
    struct Case {
        Vec3 target;
        Vec2 destination;
    };
    // 3 units beyond the hall's far edge: onto the edge. 50 beyond: nowhere, so the move ends
    // where the guest stands, at its next poll.
    for (const Case c : {Case{{70, 103, 3}, {70, 100}}, Case{{70, 150, 3}, {10, 50}}}) {
        SCOPED_TRACE(c.target.y);
        TestGuest& guest = Spawn({10, 50});
        auto move = std::make_unique<MoveCommand>(c.target);
        // Taken before the pointer is handed over and becomes null. From then on the guest owns
        // the command, which is still there after the single frame stepped here.
        MoveCommand& command = *move;
        guest.AddCommand(std::move(move));
        Frames(1);
        EXPECT_NEAR(AgentOf(guest).destination().x, c.destination.x, 0.01f);
        EXPECT_NEAR(AgentOf(guest).destination().y, c.destination.y, 0.01f);
        // The near target is rewritten in the command itself: y 103 becomes 100 while z stays 3.
        // The far one is left as given, and the command already reports itself complete.
        if (c.target.y < 150) {
            EXPECT_NEAR(command.target.y, 100, 0.01f);
            EXPECT_FLOAT_EQ(command.target.z, 3);
            EXPECT_FALSE(command.IsCompleted());
        } else {
            EXPECT_EQ(command.target, c.target);
            EXPECT_TRUE(command.IsCompleted());
        }
    }
}

TEST_F(MoveCommandTest, AMoveToAnUnreachablePointEndsAtTheEndOfThePartialPath) {
    TestGuest& guest = Spawn({100, 50});
    // The island is walkable but no path leads there: the walk stops at the hall's edge.
    const int frame = FramesToArrive(guest, std::make_unique<MoveCommand>(Vec3{350, 50, 3}));
    // From x 100 to the edge at 200 is 100 units, so arrival is due in frame 101, give or take
    // one.
    EXPECT_GE(frame, 100);
    EXPECT_LE(frame, 102);
    EXPECT_NEAR(At(guest).x, 200, 0.2f);
    EXPECT_TRUE(AgentOf(guest).pathPartial());
}

TEST_F(MoveCommandTest, AMoveWithoutAnAgentEndsAtOnce) {
    TestGuest& guest = Spawn({10, 50}, 0, false);
    // Frame 1 starts the move and frame 2 plays the animation, so no frame is spent walking.
    EXPECT_EQ(FramesToArrive(guest, std::make_unique<MoveCommand>(Vec3{70, 50, 3})), 2);
}

TEST_F(MoveCommandTest, AFailedPrecheckCompletesTheFrameAfterItStartsWithoutMoving) {
    struct Case {
        bool passes;
        int workFrame;  // when the work queued after it starts
    };
    // A refused move costs just its start frame, so the work begins in frame 2. A passed one walks
    // from x 10 to 20 in frames 2 to 11.
    for (const Case c : {Case{false, 2}, Case{true, 11}}) {
        SCOPED_TRACE(c.passes);
        TestGuest& guest = Spawn({10, 50});
        FakeStation& station = Make<FakeStation>("Stove");
        std::vector<std::int32_t> asked;
        const bool answer = c.passes;
        guest.AddCommand(std::make_unique<ConditionMoveCommand>(
            Vec3{20, 50, 3},
            [&asked, answer](std::int32_t payLoad) {
                asked.push_back(payLoad);
                return answer;
            },
            7));
        guest.AddCommand(std::make_unique<WorkCommand>(station));
        Frames(1);
        EXPECT_EQ(asked, std::vector<std::int32_t>{7});
        EXPECT_EQ(station.workCalls, 0);
        const int frame = 1 + FramesUntil([&] { return station.workCalls == 1; }, 30);
        if (c.passes) {
            EXPECT_GE(frame, c.workFrame - 1);
            EXPECT_LE(frame, c.workFrame + 1);
            EXPECT_NEAR(At(guest).x, 20, 0.2f);
            EXPECT_EQ(guest.PlayedCount(CharacterBase::RUN), 1);
        } else {
            EXPECT_EQ(frame, c.workFrame);
            // An exact comparison holds here because the guest has not taken a step.
            EXPECT_EQ(At(guest), (Vec2{10, 50}));
            EXPECT_EQ(guest.PlayedCount(CharacterBase::RUN), 0);
        }
    }
}

TEST_F(MoveCommandTest, AMoveToALineJoinsItAsItSetsOffAndEndsAtItsPlace) {
    TestGuest& guest = Spawn({10, 50});
    FakeLines& lines = Make<FakeLines>("Reception");
    guest.AddCommand(std::make_unique<MoveToQueueCommand>(Vec3{40, 20, 3}, lines));
    guest.AddCommand(std::make_unique<AnimateCommand>("Arrived", false));
    Frames(1);
    // The guest is in the line after one frame, long before it arrives, so its place is held while
    // it walks.
    ASSERT_EQ(lines.queued.size(), 1u);
    EXPECT_EQ(lines.queued[0].get(), &guest.gameObject());
    EXPECT_EQ(AgentOf(guest).destination(), (Vec2{40, 20}));
    const float length = (Vec2{40, 20} - Vec2{10, 50}).Length();
    const int frame = 1 + FramesUntil([&] { return guest.PlayedCount("Arrived") == 1; });
    // The way is 30 by 30 units, about 42.43, which takes 43 frames after the start frame: due in
    // frame 44, accepted from 43 to 45.
    EXPECT_GE(frame, static_cast<int>(length) + 1);
    EXPECT_LE(frame, static_cast<int>(length) + 3);
    EXPECT_NEAR((At(guest) - Vec2{40, 20}).Length(), 0, 0.1f);
}

}  // namespace
}  // namespace velmora::testing
