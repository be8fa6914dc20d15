// The level scene as the layout and the catalogue make it: what stands where, what takes part at
// a level, and that the player's taps reach the world only where no screen covers it.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "data/machine_data.hpp"
#include "data/room_data.hpp"
#include "engine/engine.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/world_view.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_factory.hpp"
#include "level/food_factory.hpp"
#include "level/game_controller.hpp"
#include "level/level_layout.hpp"
#include "level/level_scene_test.hpp"
#include "level/order_factory.hpp"
#include "level/product_factory.hpp"
#include "level/shipped_layout.hpp"
#include "stations/machine_base.hpp"
#include "stations/rest_room.hpp"

namespace velmora::testing {
namespace {

// Two helpers on top of the level fixture that look without acting: neither steps a frame, so a
// test can call them between its taps.
class LevelSceneBuildTest : public LevelSceneTest {
protected:
    // The level at which the catalogue opens the station or room of this id.
    int UnlockLevel(int id) {
        // Stations are looked up before rooms, and an id known to neither counts as open from
        // level 1, so an unlisted site is expected open.
        const HotelDataController* catalogue = HotelDataController::Instance(eng());
        if (const MachineData* machine = catalogue->GetMachineDataById(id)) {
            return machine->unlock;
        }
        const RoomData* room = catalogue->GetRoomDataById(id);
        return room ? room->unlock : 1;
    }
    // What a world tap at `world` would select, without tapping.
    engine::TapTarget* WorldTargetAt(engine::Vec2 world) {
        // RaycastWorld looks at the world alone: the lines test calls this while the target card
        // still covers the scene and expects hits, where TapWorld would report Ui.
        const engine::Vec2 screen = eng().system<engine::WorldView>().WorldToScreen(world);
        return eng().system<engine::InputRouter>().RaycastWorld(screen);
    }
};

TEST_F(LevelSceneBuildTest, FirstHotelsLevelIsBuiltFromItsLayout) {
    LoadLevel(3);
    const LevelLayout layout = ShippedLayout();
    EXPECT_TRUE(eng().system<engine::NavSystem>().hasMesh());
    const auto current = LevelDataController::Instance(eng())->currentLevel;
    ASSERT_TRUE(current);
    EXPECT_EQ(current->chapter, 1);
    EXPECT_EQ(current->id, 3);
    EXPECT_EQ(game().currentLevel, current);
    for (const char* name : {"Floor", "ReceptionDesk", "CheckInLine", "CheckOutLine", "WaitPointIn",
                             "WaitPointOut", "FoodFactory", "ProductFactory", "OrderFactory"}) {
        EXPECT_NE(eng().scenes().Find(name), nullptr) << name;
    }
    EXPECT_NE(FoodFactory::Instance(eng())->GetFood(1100), nullptr);
    EXPECT_NE(ProductFactory::Instance(eng())->GetFood(1100), nullptr);
    EXPECT_NE(OrderFactory::Instance(eng()), nullptr);
    // The clerk stands at its desk place; the spawner knows the road and the clerk.
    const engine::Vec3 clerkAt = clerk().gameObject().transform().position();
    EXPECT_FLOAT_EQ(clerkAt.x, layout.clerkPos.x);
    EXPECT_FLOAT_EQ(clerkAt.y, layout.clerkPos.y);
    EXPECT_EQ(spawner().clerkCharacter.get(), &clerk());
    EXPECT_EQ(spawner().targetPos.xy(), layout.checkInLine.head);
    EXPECT_EQ(spawner().targetOutPos.xy(), layout.checkOutLine.head);
    EXPECT_EQ(spawner().templates.size(), layout.guests.size());
    EXPECT_FLOAT_EQ(spawner().designUnit, layout.designUnit);
    EXPECT_TRUE(game().mainStateMachine);
    EXPECT_TRUE(game().subStateMachine);
}

TEST_F(LevelSceneBuildTest, EveryStationStandsWhereTheLayoutPlacesItAsItsKind) {
    // By level 20 the five rooms are open. A closed room carries no RestRoom, the component that
    // station() finds there, so at a lower level this loop would throw on it.
    LoadLevel(20);
    for (const LayoutStation& site : ShippedLayout().stations) {
        SCOPED_TRACE(site.name);
        MachineBase& placed = station(site.name);
        EXPECT_EQ(placed.KindName(), StationKindName(site.kind));
        EXPECT_EQ(placed.id, site.id);
        EXPECT_EQ(placed.character.get(), &clerk());
        const engine::Vec3 at = placed.gameObject().transform().position();
        EXPECT_EQ(at.xy(), site.position);
        ASSERT_TRUE(placed.target);
        EXPECT_EQ(placed.target->transform().position().xy(), site.target);
        EXPECT_TRUE(placed.workClockNormal && placed.workClockBoost && placed.indexTag);
    }
}

class LevelSceneUnlockTest : public LevelSceneBuildTest,
                             public ::testing::WithParamInterface<int> {};

TEST_P(LevelSceneUnlockTest, WhatTakesPartFollowsTheCatalogueAtTheLevel) {
    const int level = GetParam();
    LoadLevel(level);
    int openRooms = 0;
    for (const LayoutStation& site : ShippedLayout().stations) {
        SCOPED_TRACE(site.name);
        // The unlock level itself counts as open: a site with unlock 3 is shut at level 2 and open
        // at 3.
        const bool open = level >= UnlockLevel(site.id);
        engine::GameObject& placed = object(site.name);
        // The order of the children matters: child 0 is the locked look and child 1 the open one,
        // and just one of them is active at a time.
        EXPECT_EQ(placed.child(0).activeSelf(), !open);  // the locked look
        EXPECT_EQ(placed.child(1).activeSelf(), open);
        // Rooms and machines are closed in different ways: a closed room has no RestRoom component
        // at all, while a closed machine keeps its MachineBase with isMachineUnlocked false. So
        // station() works for a closed machine but not for a closed room.
        if (site.kind == StationKind::RestRoom) {
            EXPECT_EQ(placed.GetComponent<RestRoom>() != nullptr, open);
            openRooms += open ? 1 : 0;
        } else {
            EXPECT_EQ(station(site.name).isMachineUnlocked, open);
        }
    }
    // The loop takes its expectations from the catalogue and would agree with a wrong unlock
    // value; these fixed counts fail when a room's opening level moves past one of the tested
    // levels.
    EXPECT_EQ(openRooms, level == 1 ? 2 : 5);
    // Only the rooms that take part can be given to a guest.
    EXPECT_EQ(static_cast<int>(spawner().restRooms.size()), openRooms);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLastLevel, LevelSceneUnlockTest, ::testing::Values(1, 20));

TEST_F(LevelSceneBuildTest, LinesCoverTheirPlacesAndNoMore) {
    LoadLevel(1);
    // The loop below keeps pointers into the layout, so it is held in a named local that outlives
    // them.
    const LevelLayout layout = ShippedLayout();
    for (const LayoutLine* line : {&layout.checkInLine, &layout.checkOutLine}) {
        SCOPED_TRACE(line->name);
        engine::TapTarget* tap = object(line->name).GetComponent<engine::TapTarget>();
        ASSERT_NE(tap, nullptr);
        for (int i = 0; i < line->slots; ++i) {
            EXPECT_EQ(WorldTargetAt(line->SlotPos(i)), tap) << "place " << i;
            // Over the head of a guest standing there.
            EXPECT_EQ(WorldTargetAt(line->SlotPos(i) + engine::Vec2{0, -1.5f * layout.designUnit}),
                      tap);
        }
        // Places count from 0, so index slots is the first one beyond the end: with 4 slots,
        // places 0 to 3 belong to the line and 4 must miss it.
        EXPECT_NE(WorldTargetAt(line->SlotPos(line->slots)), tap);
    }
}

TEST_F(LevelSceneBuildTest, TargetCardCoversTheWorldUntilPlayStarts) {
    LoadLevel(1);
    const engine::Vec3 clerkAt = clerk().gameObject().transform().position();
    // These are the points of real world targets, so Ui shows that the card took the tap and not
    // that there was nothing to hit.
    EXPECT_EQ(TapWorld(TapPoint("Room_1")), engine::TapOutcome::Ui);
    EXPECT_EQ(TapWorld(TapPoint("CoffeeMachine")), engine::TapOutcome::Ui);
    // Gives a tap that had slipped through the time to set the clerk walking; checked at once, the
    // clerk might stand still either way.
    Seconds(2);
    EXPECT_EQ(clerk().gameObject().transform().position(), clerkAt);
    EXPECT_EQ(clerk().activeCommand(), nullptr);
    StartPlay();
    EXPECT_EQ(TapObject("CoffeeMachine"), engine::TapOutcome::World);
    StepUntil([&] { return clerk().gameObject().transform().position() != clerkAt; }, 30);
}

TEST_F(LevelSceneBuildTest, PauseScreenStopsWorldTapsUntilPlayResumes) {
    LoadLevel(1);
    StartPlay();
    const engine::Vec3 clerkAt = clerk().gameObject().transform().position();
    ASSERT_EQ(TapName("PauseButton"), engine::TapOutcome::Ui);
    // Points of the world under the screen's dim and its window, clear of its buttons.
    // The cart takes taps during a pause when one reaches it, so it shows the cover works.
    EXPECT_EQ(TapWorld(TapPoint("HousekeepingCart")), engine::TapOutcome::Ui);
    EXPECT_EQ(TapWorld(TapPoint("CheckOutLine")), engine::TapOutcome::Ui);
    EXPECT_EQ(game().mainStateMachine->currentStateName(), "PauseState");
    Frames(60);
    EXPECT_EQ(clerk().gameObject().transform().position(), clerkAt);
    EXPECT_EQ(clerk().activeCommand(), nullptr);
    // Idleness is checked three ways: the clerk has not moved, runs no command, and has none
    // waiting at the front of its queue that would start on resuming.
    EXPECT_EQ(clerk().commandAt(clerk().firstIndex()), nullptr);
    ASSERT_EQ(TapName("PauseContinueButton"), engine::TapOutcome::Ui);
    // The tap on Continue need not bring play back in the same frame, so the next world tap waits
    // for PlayState.
    StepUntil([&] { return game().mainStateMachine->currentStateName() == "PlayState"; }, 30);
    EXPECT_EQ(TapWorld(TapPoint("CoffeeMachine")), engine::TapOutcome::World);
    StepUntil([&] { return clerk().gameObject().transform().position() != clerkAt; }, 30);
}

TEST_F(LevelSceneBuildTest, LockedStationRefusesTapsAndTheClerkStays) {
    LoadLevel(1);
    StartPlay();
    const engine::Vec3 clerkAt = clerk().gameObject().transform().position();
    // Covers both kinds of closed site, machines and a room. TapObject throws for an object that
    // has no TapTarget, so closed sites must still carry a tap area.
    for (const char* name : {"Toaster", "CheeseGrill", "JamTable", "Room_5"}) {
        TapObject(name);
    }
    Seconds(2);
    EXPECT_EQ(clerk().gameObject().transform().position(), clerkAt);
    EXPECT_EQ(clerk().activeCommand(), nullptr);
}

TEST_F(LevelSceneBuildTest, HotelWithoutALayoutKeepsTheInterimScreen) {
    // The shipped content without the second hotel's layout.
    TempDir content;
    const std::filesystem::path shipped = VELMORA_DEFAULT_CONTENT_DIR;
    // Everything but Scenes is linked. Scenes needs a real copy, because removing a file through a
    // linked directory would delete it from the shipped content.
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().filename() != "Scenes") {
            std::filesystem::create_directory_symlink(entry.path(),
                                                      content.path() / entry.path().filename());
        }
    }
    std::filesystem::copy(shipped / "Scenes", content.path() / "Scenes",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(content.path() / "Scenes/Hotel_2.json");
    engine::EngineOptions options = TestOptions(dir_.path());
    options.contentDir = content.path();
    // The old game goes first: a plain assignment would build the new one while the old was still
    // alive.
    game_.reset();
    game_ = std::make_unique<Game>(options);

    LoadLevel(1, 2);
    EXPECT_NE(eng().scenes().Find("LevelCanvas/Objective"), nullptr);
    // Asks Instance directly, as game() would throw on the missing controller that is expected
    // here.
    EXPECT_EQ(GameController::Instance(eng()), nullptr);
}

TEST_F(LevelSceneBuildTest, BrokenLayoutDocumentShowsTheInterimScreenAndTheGameGoesOn) {
    // The shipped content with a first-hotel layout that is not a layout.
    TempDir content;
    const std::filesystem::path shipped = VELMORA_DEFAULT_CONTENT_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().filename() != "Scenes") {
            std::filesystem::create_directory_symlink(entry.path(),
                                                      content.path() / entry.path().filename());
        }
    }
    std::filesystem::copy(shipped / "Scenes", content.path() / "Scenes",
                          std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied file, and the temporary closes at the end of the
    // statement, so the whole text is written before the game boots.
    std::ofstream(content.path() / "Scenes/Hotel_1.json") << R"({"hotelId": "one"})";
    engine::EngineOptions options = TestOptions(dir_.path());
    options.contentDir = content.path();
    game_.reset();
    game_ = std::make_unique<Game>(options);

    LoadLevel(1);
    EXPECT_NE(eng().scenes().Find("LevelCanvas/Objective"), nullptr);
    EXPECT_EQ(GameController::Instance(eng()), nullptr);
    // Going back to the menu shows that taps and scene loading still work after the layout was
    // refused.
    ASSERT_EQ(TapName("MenuButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled("Menu"); }, 10 * 60);
}

}  // namespace
}  // namespace velmora::testing
