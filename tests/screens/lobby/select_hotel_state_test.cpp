/*
 * Tests the lobby's hotel list through taps: the progress text and lock mask of its rows, choosing
 * a hotel and closing the list. Each test first marks levels as passed, then opens the list, since
 * the rows reflect that progress. A choice runs behind a fog that first closes, then lets the
 * island change, then opens again, so the tests check the state at set times along that path.
 */
#include "screens/lobby/select_hotel_state.hpp"

#include "data/hotel_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/ui/text.hpp"
#include "screens/lobby/lobby_test_fixture.hpp"
#include "screens/lobby/world_map_controller.hpp"

namespace velmora::testing {
namespace {

// Ends in a slash so that a row name can be appended directly.
constexpr const char* kRows = "SubCanvas/SubStateMachine/SelectHotelState/Window/List/Content/";

class SelectHotelTest : public LobbyTest {
protected:
    // Opens the hotel list through the side button, past the fog.
    void OpenList() {
        OpenLobby();
        // The guard time must pass before the side button is tapped.
        Seconds(LobbyState::kFreezeGuardSeconds);
        ASSERT_EQ(TapOn(std::string(kSide) + "SwitchWorldButton"), engine::TapOutcome::Ui);
        // Both conditions are needed, since a tap on a row while the fog is still busy would not
        // test the list itself.
        StepUntil([&] { return SubState() == "SelectHotelState" && !lobby().fogBusy(); }, 3 * 60);
    }
    std::string RowText(int hotel) {
        engine::GameObject* text = Object(kRows + Row(hotel) + "/LevelText");
        // A missing row gives a text that fails the comparison readably instead of dereferencing
        // null.
        return text ? text->GetComponent<engine::Text>()->text : "<missing>";
    }
    static std::string Row(int hotel) { return "Hotel_" + std::to_string(hotel); }
    int Requirement(int hotel) {
        return HotelDataController::Instance(eng())->GetHotelDataById(hotel)->requirement;
    }
    std::string Name(int hotel) {
        return HotelDataController::Instance(eng())->GetHotelDataById(hotel)->hotelName;
    }
    // Read from the zone on display rather than from worldIndex, so a test can tell the visible
    // island from the chosen hotel.
    int IslandOnShow() { return lobby().activeZone->GetComponent<WorldMapController>()->worldId(); }
};

TEST_F(SelectHotelTest, RowsShowProgressToTheRequirementThenOutOfAllLevels) {
    Pass(1, Requirement(1));
    // Seven levels are short of hotel 2's requirement, so its row counts towards that and hotel 3
    // stays locked.
    Pass(2, 7);
    OpenList();
    EXPECT_EQ(RowText(1), std::to_string(Requirement(1)) + "/" +
                              std::to_string(levels().GetTotalHotelLevels(1)));
    EXPECT_EQ(RowText(2), "7/" + std::to_string(Requirement(2)));
    EXPECT_EQ(RowText(3), "Complete " + Name(2) + " to Unlock");
    EXPECT_TRUE(ShownAt(kRows + Row(3) + "/Mask"));
    EXPECT_FALSE(ShownAt(kRows + Row(2) + "/Mask"));
    EXPECT_TRUE(ShownAt(kRows + Row(2) + "/Banner/Selection")) << "hotel 2 is on show";
    EXPECT_FALSE(ShownAt(kRows + Row(1) + "/Banner/Selection"));
}

TEST_F(SelectHotelTest, AHotelPastItsRequirementCountsAllItsLevels) {
    Pass(1, Requirement(1));
    Pass(2, Requirement(2));
    OpenList();
    EXPECT_EQ(RowText(2), std::to_string(Requirement(2)) + "/" +
                              std::to_string(levels().GetTotalHotelLevels(2)));
    EXPECT_EQ(RowText(3), "0/" + std::to_string(Requirement(3)));
}

TEST_F(SelectHotelTest, TappingAClosedHotelDoesNothing) {
    Pass(1, Requirement(1));
    // One level short of the requirement is the closest case that must still keep hotel 3 closed.
    Pass(2, Requirement(2) - 1);
    OpenList();
    EXPECT_EQ(RowText(3), "Complete " + Name(2) + " to Unlock");
    // The closed row still receives the tap; it is the choice behind it that is refused.
    ASSERT_EQ(TapOn(kRows + Row(3)), engine::TapOutcome::Ui);
    Seconds(1);
    EXPECT_EQ(SubState(), "SelectHotelState");
    EXPECT_FALSE(lobby().fogBusy());
    EXPECT_EQ(IslandOnShow(), 2);
    EXPECT_EQ(levels().currentLevel->chapter, 2);
}

TEST_F(SelectHotelTest, ChoosingAnOpenHotelMovesTheLobbyThereBehindTheFog) {
    Pass(1, Requirement(1));
    Pass(2, 3);
    OpenList();
    ASSERT_EQ(IslandOnShow(), 2);
    ASSERT_EQ(TapOn(kRows + Row(1)), engine::TapOutcome::Ui);
    Frames(1);
    EXPECT_TRUE(ShownAt("FogCanvas/Fog"));
    EXPECT_EQ(IslandOnShow(), 2) << "the island changes only behind the fog";
    // The fog needs kFogSeconds to close, and the extra 0.05 carries the test just past the moment
    // of the change.
    Seconds(LobbyState::kFogSeconds + 0.05);
    EXPECT_EQ(IslandOnShow(), 1);
    EXPECT_EQ(SubState(), "EmptyState");
    EXPECT_EQ(levels().worldIndex, 1);
    EXPECT_EQ(levels().currentLevel->chapter, 1);
    // The current level becomes the first one not yet passed in the chosen hotel.
    EXPECT_EQ(levels().currentLevel->id, Requirement(1) + 1);
    Seconds(LobbyState::kFogSeconds);
    EXPECT_FALSE(ShownAt("FogCanvas/Fog"));
}

TEST_F(SelectHotelTest, ChoosingTheHotelOnShowStillRunsTheFogChange) {
    Pass(1, 9);
    OpenList();
    ASSERT_EQ(IslandOnShow(), 1);
    ASSERT_EQ(TapOn(kRows + Row(1)), engine::TapOutcome::Ui);
    Frames(1);
    EXPECT_TRUE(lobby().fogBusy());
    EXPECT_TRUE(ShownAt("FogCanvas/BlockRayCast"));
    // Covers both halves of the fog, closing and opening, plus a small margin.
    Seconds(2 * LobbyState::kFogSeconds + 0.05);
    EXPECT_FALSE(lobby().fogBusy());
    EXPECT_EQ(SubState(), "EmptyState");
    EXPECT_EQ(IslandOnShow(), 1);
}

TEST_F(SelectHotelTest, ASecondChoiceWithinASecondIsIgnored) {
    Pass(1, 9);
    OpenList();
    auto* screen =
        Object("SubCanvas/SubStateMachine/SelectHotelState")->GetComponent<SelectHotelState>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->OnClickChangeWorld(1));
    Seconds(0.5);
    EXPECT_FALSE(screen->OnClickChangeWorld(1));
    EXPECT_FALSE(screen->OnClickChangeWorld(2)) << "a closed hotel is never chosen";
    // 0.5 + 0.6 = 1.1 seconds after the accepted choice, so the next one counts. The refused calls
    // must not restart the second, or 0.6 would be too short.
    Seconds(0.6);
    EXPECT_TRUE(screen->OnClickChangeWorld(1));
}

TEST_F(SelectHotelTest, CloseReturnsToTheHubBehindTheFog) {
    Pass(1, 9);
    OpenList();
    ASSERT_EQ(TapOn("SubCanvas/SubStateMachine/SelectHotelState/Window/CloseButton"),
              engine::TapOutcome::Ui);
    // After 0.3 seconds the fog has not closed yet, so the list must still be the current screen.
    Seconds(0.3);
    EXPECT_EQ(SubState(), "SelectHotelState");
    Seconds(LobbyState::kFogSeconds);
    EXPECT_EQ(SubState(), "EmptyState");
}

}  // namespace
}  // namespace velmora::testing
