/*
 * Tests two lobby announcement screens, one that names the next hotel and one that says more is
 * coming. Each test creates a placeholder object, switches the lobby to the screen, hands the
 * placeholder over and taps the screen's button. The reference the test keeps turns false once the
 * placeholder is destroyed, which is how the release is observed.
 */
#include "screens/lobby/new_hotel_state.hpp"

#include "data/hotel_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/ui/text.hpp"
#include "screens/lobby/lobby_test_fixture.hpp"

namespace velmora::testing {
namespace {

constexpr const char* kNewHotel = "SubCanvas/SubStateMachine/NewHotelState";
constexpr const char* kComingSoon = "SubCanvas/SubStateMachine/ComingSoonState";

class AnnouncementTest : public LobbyTest {
protected:
    // What the arrival does: the screen opened by a placeholder that it hands over.
    engine::Ref<engine::GameObject> Open(const char* state) {
        // The holder is a child of the lobby object, and the test keeps just a reference to it, so
        // the screen can destroy it.
        engine::GameObject& holder = lobby().gameObject().CreateChild("Placeholder");
        lobby().subStateMachine->SwitchState(state);
        return engine::Ref<engine::GameObject>(holder);
    }
};

TEST_F(AnnouncementTest, TheNewHotelScreenNamesTheNextHotelAndReleasesItsPlaceholderOnNext) {
    Pass(1, 20);
    OpenLobby();
    // Hotel 1 was completed, so the screen must name hotel 1 + 1 = 2.
    levels().worldIndex = 1;  // the hotel just completed
    auto holder = Open("NewHotelState");
    auto* screen = Object(kNewHotel)->GetComponent<NewHotelState>();
    screen->popupHolder = holder;
    Frames(1);
    const std::string name = HotelDataController::Instance(eng())->GetHotelDataById(2)->hotelName;
    EXPECT_EQ(screen->shownHotel(), 2);
    EXPECT_NE(screen->description->text.find(name), std::string::npos) << screen->description->text;
    Seconds(0.5);
    ASSERT_EQ(TapOn(std::string(kNewHotel) + "/Window/NextButton"), engine::TapOutcome::Ui);
    // The second tap's outcome is not checked, since what counts is that the close still runs
    // normally after it.
    TapOn(std::string(kNewHotel) + "/Window/NextButton");
    Seconds(0.1);
    EXPECT_TRUE(holder) << "the queue waits for the screen's close";
    EXPECT_EQ(SubState(), "NewHotelState");
    // The release and the return to the empty state come together, after the close delay.
    Seconds(0.1);
    EXPECT_FALSE(holder);
    EXPECT_EQ(SubState(), "EmptyState");
}

TEST_F(AnnouncementTest, TheComingSoonScreenReleasesItsPlaceholderOnOk) {
    OpenLobby();
    auto holder = Open("ComingSoonState");
    Object(kComingSoon)->GetComponent<ComingSoonState>()->popupHolder = holder;
    Seconds(0.5);
    ASSERT_EQ(TapOn(std::string(kComingSoon) + "/Window/OkButton"), engine::TapOutcome::Ui);
    Seconds(0.2);
    EXPECT_TRUE(holder);
    Seconds(0.1);
    EXPECT_FALSE(holder);
    EXPECT_EQ(SubState(), "EmptyState");
}

}  // namespace
}  // namespace velmora::testing
