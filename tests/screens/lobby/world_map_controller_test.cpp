/*
 * Drives the lobby's island map through real frames: finger drags with a parallax background, a
 * tutorial that is shown once, and the automatic move to the next hotel. Each test opens the lobby
 * first, and those that depend on timing wait out the freeze guard before they act. The move test
 * then follows the fog from the old island to the new one.
 */
#include "screens/lobby/world_map_controller.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "screens/lobby/auto_change_world.hpp"
#include "screens/lobby/lobby_test_fixture.hpp"

namespace velmora::testing {
namespace {

class WorldMapTest : public LobbyTest {
protected:
    // Looked up through activeZone on each call, so a check made after a world change reads the
    // zone that is active by then.
    WorldMapController& island() { return *lobby().activeZone->GetComponent<WorldMapController>(); }
    engine::RectTransform& Layer(const char* name) {
        return *Object(std::string(kHub) + "World/" + name)->GetComponent<engine::RectTransform>();
    }
    // A finger dragged across the island from its middle by `dx` screen pixels.
    void Drag(float dx) {
        auto& input = eng().system<engine::InputRouter>();
        const engine::Vec2 from{640, 520};
        input.Press(from);
        Frames(1);
        // Ten equal moves with a frame after each: a dx of -60 travels 6 pixels left per frame.
        // The last move already reaches the release point, so the release adds no distance.
        for (int step = 1; step <= 10; ++step) {
            input.Move({from.x + dx * static_cast<float>(step) / 10, from.y});
            Frames(1);
        }
        input.Release({from.x + dx, from.y});
        Frames(1);
    }
};

TEST_F(WorldMapTest, DraggingTheIslandStopsAtItsLimitAndTheBackgroundFollowsSlower) {
    OpenLobby();
    Seconds(LobbyState::kFreezeGuardSeconds);
    // Copies of the start positions, since the layers move during the drag and the checks need the
    // difference.
    const engine::Vec2 clouds = Layer("Clouds").anchoredPosition;
    const engine::Vec2 sea = Layer("Sea").anchoredPosition;
    Drag(-60);
    const float moved = island().offset();
    EXPECT_LT(moved, -30) << "the island follows the finger";
    const float cloudsMoved = Layer("Clouds").anchoredPosition.x - clouds.x;
    const float seaMoved = Layer("Sea").anchoredPosition.x - sea.x;
    EXPECT_LT(cloudsMoved, 0) << "the background follows";
    // A drag to the left makes all three distances negative, so "greater" means "moved less":
    // island < sea < clouds < 0.
    EXPECT_GT(cloudsMoved, moved) << "the far clouds move slower than the island";
    EXPECT_LT(seaMoved, cloudsMoved) << "the nearer sea moves more than the clouds";
    EXPECT_GT(seaMoved, moved);
    Drag(-900);
    EXPECT_FLOAT_EQ(island().offset(), -WorldMapController::kScrollLimit);
    Drag(2000);
    EXPECT_FLOAT_EQ(island().offset(), WorldMapController::kScrollLimit);
}

TEST_F(WorldMapTest, TheFirstVisitTutorialShowsOnceAndIsSaved) {
    OpenLobby();
    auto& seen = data().gameData->tutorialsData;
    // Takes tutorial 1 out of the saved list so that it counts as unseen. The list is held by
    // reference, so the counts below see what SpawnTutorial writes.
    seen.erase(std::remove(seen.begin(), seen.end(), 1), seen.end());
    EXPECT_TRUE(island().SpawnTutorial());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1);
    EXPECT_FALSE(island().SpawnTutorial()) << "a second visit shows nothing";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1);
}

TEST_F(WorldMapTest, TheMoveToTheNextHotelChangesTheIslandBehindTheFogAndGoes) {
    Pass(1, 24);
    OpenLobby();
    lobby().ChangeWorld(1);
    // The island shows world 1 while the current level now belongs to world 2; the move has to
    // bring the two together.
    levels().currentLevel = levels().GetLevelData(2, 1);
    Seconds(LobbyState::kFreezeGuardSeconds);
    engine::GameObject& move = lobby().gameObject().CreateChild("AutoChangeWorld");
    move.AddComponent<AutoChangeWorld>();
    // The move object goes away by itself, so it is watched through a Ref, which turns false then;
    // a plain reference would dangle.
    engine::Ref<engine::GameObject> ref(move);
    Frames(2);
    EXPECT_TRUE(lobby().fogBusy());
    EXPECT_EQ(island().worldId(), 1);
    // The island is still world 1 when the fog starts and must be world 2 once the fog time has
    // passed, with 0.05 s to spare.
    Seconds(LobbyState::kFogSeconds + 0.05);
    EXPECT_EQ(island().worldId(), 2);
    EXPECT_EQ(levels().worldIndex, 2);
    EXPECT_TRUE(ref);
    Seconds(AutoChangeWorld::kLifeSeconds);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace velmora::testing
