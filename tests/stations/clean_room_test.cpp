/*
 * Runs a CleanRoom station inside the StationTest fixture and checks that it hands the clerk one
 * item on arrival, refuses when both hands are full, and plays only between level start and level
 * end. The constructor registers the items and the catalogue entry before Place() builds the
 * station. Results are read from the clerk's hands, bubbles and position.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "stations/clean_room.hpp"
#include "stations/station_test.hpp"

namespace velmora::testing {

namespace {

constexpr int kId = 700;
constexpr int kCleanItem = 900;

class CleanRoomTest : public StationTest {
protected:
    CleanRoomTest() {
        AddTemplates({Item(kCleanItem), Item(100)});
        Machine(kId, 1, {5, 4});
    }
    CleanRoom& Place() {
        return AddStation<CleanRoom>(
            "CleanRoom", kId, {300, 300}, {300, 380}, [](CleanRoom& s) { s.itemId = kCleanItem; },
            "station_cleaning");
    }
};

TEST_F(CleanRoomTest, HandsTheCleaningItemWhenTheClerkArrives) {
    CleanRoom& station = Place();
    EXPECT_TRUE(station.isWorkDone());
    Publish(VekMessageType::OnGameStart);
    Tap(station);
    const int frames =
        FramesUntil([&] { return HandItem(AssistantCharacter::kLeft) == kCleanItem; }, 10 * kFps);
    EXPECT_GT(frames, 1) << "only after the walk";
    EXPECT_LT(std::abs(ClerkPosition().y - 380), 1.0f) << "at the station's clerk place";
    EXPECT_TRUE(station.isWorkDone());
    EXPECT_EQ(HandItem(AssistantCharacter::kRight), 0) << "one item";
}

TEST_F(CleanRoomTest, FullHandsGiveTheBubbleForASecondAndNoItem) {
    CleanRoom& station = Place();
    Publish(VekMessageType::OnGameStart);
    GiveClerk(100);
    // One item in each hand, so Work() finds no free hand. Calling it directly leaves the walk out
    // of the timing below.
    GiveClerk(100);
    station.Work();
    EXPECT_FALSE(station.isWorkDone());
    ASSERT_FALSE(clerk_->shownBubbles().empty());
    EXPECT_EQ(clerk_->shownBubbles().back().type, BubbleType::FULLHAND);
    // The refusal holds the station for exactly one second: still busy one frame short of it, done
    // on the next frame.
    Frames(FramesIn(1.0) - 1);
    EXPECT_FALSE(station.isWorkDone());
    Frames(1);
    EXPECT_TRUE(station.isWorkDone());
    EXPECT_EQ(HandItem(AssistantCharacter::kLeft), 100);
    EXPECT_EQ(HandItem(AssistantCharacter::kRight), 100);
}

TEST_F(CleanRoomTest, PlaysFromTheLevelStartToItsEndPausesIncluded) {
    CleanRoom& station = Place();
    Publish(VekMessageType::OnGamePlay);
    EXPECT_FALSE(station.isPlaying) << "it waits for the level start";
    Publish(VekMessageType::OnGameStart);
    Publish(VekMessageType::OnGamePause);
    EXPECT_TRUE(station.isPlaying) << "pauses do not reach it";
    Publish(VekMessageType::OnGameEnd);
    EXPECT_FALSE(station.isPlaying);
    Tap(station);
    Frames(kFps);
    EXPECT_EQ(ClerkPosition(), StationTest::kClerkHome);
}

}  // namespace

}  // namespace velmora::testing
