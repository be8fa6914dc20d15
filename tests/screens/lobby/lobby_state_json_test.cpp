/*
 * Checks the JSON report of the lobby against a prepared save, then uses that report as an outside
 * driver would. The save gets six passed levels, four hearts and 1234 coins before the lobby
 * opens, and the parsed fields must mirror them. The reported screen point of one button is then
 * tapped, and a second report must show the panel that opened.
 */
#include "screens/lobby/lobby_state_json.hpp"

#include <nlohmann/json.hpp>

#include "screens/lobby/lobby_test_fixture.hpp"

namespace velmora::testing {
namespace {

using Json = nlohmann::json;

TEST_F(LobbyTest, TheDriverStateReportsTheLobbyAndItsButtonsCanBeTappedAtTheirPoints) {
    EXPECT_EQ(LobbyStateJson(eng()), "") << "no lobby on the splash screen";
    Pass(1, 6);
    data().gameData->heart = 4;
    data().gameData->coin = 1234;
    OpenLobby();
    const Json state = Json::parse(LobbyStateJson(eng()));
    EXPECT_EQ(state["hotel"], 1);
    EXPECT_EQ(state["island"], 1);
    EXPECT_EQ(state["nextLevel"]["hotel"], 1);
    EXPECT_EQ(state["nextLevel"]["level"], 7);
    EXPECT_EQ(state["playActive"], true);
    EXPECT_EQ(state["passed"], 6);
    EXPECT_EQ(state["hearts"], 4);
    EXPECT_EQ(state["coins"], 1234);
    EXPECT_EQ(state["subState"], "EmptyState");
    EXPECT_EQ(state["progress"], "6/10");
    EXPECT_EQ(state["currencyBar"], "GemCoinEnergy");
    Json upgrade;
    bool play = false;
    for (const Json& button : state["buttons"]) {
        play = play || button["name"] == "PlayButton";
        if (button["name"] == "UpgradeButton") {
            upgrade = button;
        }
    }
    EXPECT_TRUE(play) << state.dump();
    // Stops the test when the loop found no UpgradeButton, since reading a point from a null Json
    // would throw.
    ASSERT_TRUE(upgrade.is_object()) << state.dump();
    Seconds(LobbyState::kFreezeGuardSeconds);
    // The point comes from the report itself, so wrong coordinates would leave the sub-state
    // unchanged.
    eng().system<engine::InputRouter>().TapAt(upgrade["screen"][0].get<float>(),
                                              upgrade["screen"][1].get<float>());
    StepUntil([&] { return SubState() == "UpgradePanelState"; }, 60);
    EXPECT_EQ(Json::parse(LobbyStateJson(eng()))["subState"], "UpgradePanelState");
}

}  // namespace
}  // namespace velmora::testing
