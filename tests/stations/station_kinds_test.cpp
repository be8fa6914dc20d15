// Each station kind of a layout becomes its class with the layout's ids, and a pick-up point finds
// the producer it serves by id.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "level/level_layout.hpp"
#include "stations/auto_cooker.hpp"
#include "stations/cheese_machine.hpp"
#include "stations/clean_room.hpp"
#include "stations/kebab_machine.hpp"
#include "stations/rest_room.hpp"
#include "stations/station_kinds.hpp"
#include "stations/station_test.hpp"
#include "stations/take_away_machine.hpp"
#include "stations/topping_machine.hpp"
#include "stations/water_machine.hpp"
#include "stations/water_manual_machine.hpp"

namespace velmora::testing {
namespace {

// Place turns layout entries into live stations and keeps their order, so placed[i] is the station
// built from sites[i]. The tests compare the two lists by index.
class StationKindsTest : public StationTest {
protected:
    // Places every site as the scene builder does (inactive while dressed), links them and wakes
    // them.
    std::vector<engine::Ref<MachineBase>> Place(const std::vector<LayoutStation>& sites) {
        // The 640 reaches a guest room as its centerX, while the clerk and kUnit become the
        // character and designUnit checked on the stations below.
        const StationContext ctx{engine::Ref<AssistantCharacter>(*clerk_), kUnit, 640};
        std::vector<engine::Ref<MachineBase>> placed;
        std::vector<engine::GameObject*> objects;
        for (const LayoutStation& site : sites) {
            engine::GameObject& object = BuildStationObject(
                scene(), site.name, site.sprite, {site.position.x, site.position.y, 1}, kUnit);
            // Switched off before the component is added and on again after linking, so a station
            // first becomes active with its ids, parts and producer already set.
            object.SetActive(false);
            // The qualified name picks the free function. Inside the fixture a plain AddStation
            // would find the inherited member template instead.
            placed.emplace_back(velmora::AddStation(object, site, ctx));
            objects.push_back(&object);
        }
        // Linking waits until all sites have a station, so a pick-up point can find its producer
        // wherever the two stand in the list.
        LinkStations(sites, placed);
        for (engine::GameObject* object : objects) {
            object->SetActive(true);
        }
        Frames(1);
        return placed;
    }
    // Item, input and source ids stay at their defaults for the test to fill in. The target lies
    // 45 units below the position, since y grows downwards: a site at {200, 250} gets its target
    // at {200, 295}.
    static LayoutStation Site(int id, StationKind kind, std::string name, engine::Vec2 at) {
        LayoutStation site;
        site.id = id;
        site.kind = kind;
        site.name = std::move(name);
        site.sprite = kind == StationKind::RestRoom ? "room_free" : "machine_oven";
        site.position = at;
        site.target = at + engine::Vec2{0, 45};
        return site;
    }
};

TEST_F(StationKindsTest, EveryKindIsItsClassWithTheLayoutsIdsAndParts) {
    // The five work times and five counts stand for station levels 1 to 5. The counts decide how
    // many places the producers get, which is checked further down.
    for (int id : {1850, 1851, 1852, 1853, 1854, 1855, 1856}) {
        Machine(id, 1, {2, 2, 2, 2, 2}, {1, 2, 2, 3, 3});
    }
    SetCurrentLevel(1);
    std::vector<LayoutStation> sites = {
        Site(1001, StationKind::RestRoom, "Room", {200, 250}),
        Site(1850, StationKind::CleanRoom, "Cart", {400, 250}),
        Site(1851, StationKind::CheeseMachine, "Grill", {600, 250}),
        Site(1852, StationKind::KebabMachine, "Oven", {800, 250}),
        Site(1853, StationKind::ToppingMachine, "Table", {1000, 250}),
        Site(1854, StationKind::WaterMachine, "Coffee", {200, 450}),
        Site(1855, StationKind::WaterManualMachine, "Tea", {400, 450}),
        Site(1856, StationKind::AutoCooker, "Cooker", {600, 450}),
        Site(1857, StationKind::TakeAwayMachine, "PickUp", {800, 450}),
    };
    sites[0].cleanRoomId = 1850;
    sites[0].cleanItemId = 101;
    sites[1].cleanItemId = 101;
    // Item and input ids differ in value or order at the stations that have both, so a mix-up of
    // the two fields would fail the checks. The grill makes {100, 101} from {101, 100}, the table
    // 101 from 100, the cooker 100 from 101.
    sites[2].itemIds = {100, 101};
    sites[2].inputIds = {101, 100};
    sites[3].itemIds = {100};
    sites[4].itemIds = {101};
    sites[4].inputIds = {100};
    sites[5].itemIds = {100};
    sites[6].itemIds = {101};
    sites[7].itemIds = {100};
    sites[7].inputIds = {101};
    // Names the cooker, sites[7], as the producer by its id and not by its place in the list.
    sites[8].sourceId = 1856;
    const auto placed = Place(sites);

    for (std::size_t i = 0; i < sites.size(); ++i) {
        SCOPED_TRACE(sites[i].name);
        // Stops the test here if a kind produced no station, because the next line dereferences
        // the entry.
        ASSERT_TRUE(placed[i]);
        const MachineBase& station = *placed[i];
        EXPECT_EQ(station.KindName(), StationKindName(sites[i].kind));
        EXPECT_EQ(station.id, sites[i].id);
        EXPECT_EQ(station.character.get(), clerk_);
        EXPECT_FLOAT_EQ(station.designUnit, kUnit);
        ASSERT_TRUE(station.target);
        EXPECT_EQ(station.target->name(), "Target");
        EXPECT_EQ(station.target->transform().position().xy(), sites[i].target);
        EXPECT_TRUE(station.workClockNormal && station.workClockBoost && station.indexTag);
        // Both clocks must exist as separate objects; one clock stored in both fields would pass
        // the check above.
        EXPECT_NE(station.workClockNormal.get(), station.workClockBoost.get());
    }
    // A cast to a reference throws std::bad_cast when the object has another class, so these casts
    // also test that the kind became the right class.
    const auto& room = dynamic_cast<const RestRoom&>(*placed[0]);
    EXPECT_EQ(room.cleanRoomId, 1850);
    EXPECT_EQ(room.cleanItemId, 101);
    EXPECT_FLOAT_EQ(room.centerX, 640);
    EXPECT_TRUE(room.clock && room.fxRoom && room.arrowEffect && room.door && room.doorKnob &&
                room.trash);
    EXPECT_EQ(dynamic_cast<const CleanRoom&>(*placed[1]).itemId, 101);
    const auto& grill = dynamic_cast<const CheeseMachine&>(*placed[2]);
    EXPECT_EQ(grill.itemId, sites[2].itemIds);
    EXPECT_EQ(grill.conditionItemId, sites[2].inputIds);
    // This class holds a single id, taken from the site's one-entry list, whereas the grill above
    // keeps whole lists.
    EXPECT_EQ(dynamic_cast<const KebabMachine&>(*placed[3]).itemId, 100);
    const auto& table = dynamic_cast<const ToppingMachine&>(*placed[4]);
    EXPECT_EQ(table.itemId, 101);
    EXPECT_EQ(table.conditionItemId, 100);
    // Producers with places get one set per station level, as many places as the level's count.
    const auto& coffee = dynamic_cast<const WaterMachine&>(*placed[5]);
    EXPECT_EQ(coffee.itemId, 100);
    // Checked with ASSERT because the next line reads index 3. That is the set for level 4, and
    // the fourth entry of {1, 2, 2, 3, 3} asks for 3 places.
    ASSERT_EQ(coffee.spawnsPos.size(), 5u);
    EXPECT_EQ(coffee.spawnsPos[3]->childCount(), 3u);
    EXPECT_TRUE(coffee.smoke && coffee.tick);
    const auto& tea = dynamic_cast<const WaterManualMachine&>(*placed[6]);
    EXPECT_EQ(tea.itemId, 101);
    EXPECT_EQ(tea.spawnsPos.size(), 5u);
    const auto& cooker = dynamic_cast<const AutoCooker&>(*placed[7]);
    EXPECT_EQ(cooker.itemId, 100);
    EXPECT_EQ(cooker.conditionItemId, 101);
    EXPECT_EQ(cooker.spawnsPos.size(), 5u);
    const auto& pickUp = dynamic_cast<const TakeAwayMachine&>(*placed[8]);
    // The link is checked twice: as the producer's game object and as the component that
    // producer() finds from it.
    EXPECT_EQ(pickUp.productionMachineGO.get(), &cooker.gameObject());
    EXPECT_EQ(pickUp.producer(), &cooker);
}

// No site has id 1999, so linking finds nothing. The point must still be built, with an empty
// reference and a null producer() in place of a failure.
TEST_F(StationKindsTest, APickUpPointWhoseProducerIsNotPlacedServesNobody) {
    LayoutStation pickUp = Site(1857, StationKind::TakeAwayMachine, "PickUp", {800, 450});
    pickUp.sourceId = 1999;
    const auto placed = Place({pickUp});
    ASSERT_TRUE(placed[0]);
    const auto& point = dynamic_cast<const TakeAwayMachine&>(*placed[0]);
    EXPECT_FALSE(point.productionMachineGO);
    EXPECT_EQ(point.producer(), nullptr);
}

}  // namespace
}  // namespace velmora::testing
