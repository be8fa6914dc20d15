// The layouts of the garden resort, the snowy lodge and the lagoon resort: every room and station
// of each hotel's catalogue placed with the class that plays it, the links between stations, and
// the checks that refuse a layout whose queue, refill or flower stations are not wired.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/catalogue_json.hpp"
#include "engine/storage/file_io.hpp"
#include "level/level_layout.hpp"
#include "level/level_layout_validator.hpp"

namespace velmora::testing {
namespace {

const std::filesystem::path kContent = VELMORA_DEFAULT_CONTENT_DIR;

// An unreadable file gives an empty text instead of stopping here, so the failure shows up where
// the text is parsed or checked.
std::string LayoutText(int hotel) {
    return engine::ReadFile(kContent / ("Scenes/Hotel_" + std::to_string(hotel) + ".json"))
        .value_or("");
}

LevelLayout Layout(int hotel) {
    return ReadLevelLayout(LayoutText(hotel), "Scenes/Hotel_" + std::to_string(hotel));
}

// Parsed afresh on each call, so a test may alter its copy and still get the untouched catalogue
// from a second call. An unreadable file is parsed as an empty object.
HotelData Hotel(int hotel) {
    const auto text =
        engine::ReadFile(kContent / ("HotelsData/hotel_" + std::to_string(hotel) + ".json"));
    return CatalogueJson::ParseHotel(text.value_or("{}"), "HotelsData/hotel");
}

// One expected row per station id, because flower stations may share an id: 2804 stands six times
// in hotel 2.
struct Placed {
    std::int32_t id;
    StationKind kind;
    int count;  // stations of this id in the layout
};

struct HotelCase {
    int hotel;
    const char* floor;
    std::vector<Placed> stations;  // every station but the rooms, which are RestRooms
};

// Rooms are left out, as they come from the catalogue: the rows add up to 17 stations for hotel 2,
// 12 for hotel 3 and 8 for hotel 4.
const std::vector<HotelCase> kHotels = {
    {2,
     "bg_garden_floor",
     {{2801, StationKind::CleanRoom, 1},
      {2802, StationKind::WaterMachine, 1},
      {2803, StationKind::WelcomeGate, 1},
      {2804, StationKind::FlowerPotSpawn, 6},
      {2805, StationKind::FlowerPotRoom, 5},
      {2806, StationKind::KebabMachine, 1},
      {2807, StationKind::TaxiMachine, 1},
      {2808, StationKind::WaterMachine, 1}}},
    {3,
     "bg_lodge_floor",
     {{3801, StationKind::CleanRoom, 1},
      {3802, StationKind::WaterMachine, 1},
      {3803, StationKind::Fireplace, 1},
      {3804, StationKind::CleanRoom, 1},
      {3805, StationKind::SouvenirRefillMachine, 1},
      {3806, StationKind::CleanRoom, 1},
      {3807, StationKind::AutoCooker, 1},
      {3808, StationKind::TakeAwayMachine, 1},
      {3809, StationKind::SouvenirStall, 1},
      {3810, StationKind::CleanRoom, 1},
      {3811, StationKind::SouvenirRefillMachine, 1},
      {3812, StationKind::KebabMachine, 1}}},
    {4,
     "bg_lagoon_floor",
     {{4801, StationKind::CleanRoom, 1},
      {4802, StationKind::WaterManualMachine, 1},
      {4803, StationKind::TakeAwayMachine, 1},
      {4804, StationKind::FlowerGarden, 1},
      {4805, StationKind::KebabMachine, 1},
      {4806, StationKind::FloatStorage, 1},
      {4807, StationKind::ToppingMachine, 1},
      {4808, StationKind::WaterMachine, 1}}},
};

TEST(HotelLayoutsTest, EveryHotelPlacesItsCatalogueWithTheClassThatPlaysEachStation) {
    for (const HotelCase& c : kHotels) {
        SCOPED_TRACE("hotel " + std::to_string(c.hotel));
        const LevelLayout layout = Layout(c.hotel);
        const HotelData hotel = Hotel(c.hotel);
        EXPECT_EQ(layout.hotelId, c.hotel);
        EXPECT_EQ(layout.floorSprite, c.floor);
        EXPECT_FALSE(layout.decor.empty());
        // The layout must pass the validator without a single complaint; each one is reported as
        // its own failure.
        for (const auto& problem : ValidateLevelLayout(layout, hotel, "Scenes/Hotel")) {
            ADD_FAILURE() << problem.message;
        }
        // Tallied by id because FindStation returns one station, which says nothing of how many
        // share that id.
        std::map<std::int32_t, int> counts;
        for (const LayoutStation& site : layout.stations) {
            ++counts[site.id];
        }
        for (const RoomData& room : hotel.rooms) {
            const LayoutStation* site = layout.FindStation(room.id);
            ASSERT_NE(site, nullptr) << room.name;
            EXPECT_EQ(site->kind, StationKind::RestRoom) << room.name;
        }
        for (const Placed& p : c.stations) {
            const LayoutStation* site = layout.FindStation(p.id);
            ASSERT_NE(site, nullptr) << p.id;
            // Compared by name, so a mismatch prints the names of the kinds and not bare numbers.
            EXPECT_EQ(StationKindName(site->kind), StationKindName(p.kind)) << p.id;
            EXPECT_EQ(counts[p.id], p.count) << p.id;
        }
        // The checks above miss a station that neither list names; the total catches it. Hotel 2
        // must hold its rooms plus 1+1+1+6+5+1+1+1 = 17 others.
        EXPECT_EQ(
            layout.stations.size(), hotel.rooms.size() + [&] {
                std::size_t n = 0;
                for (const Placed& p : c.stations) {
                    n += static_cast<std::size_t>(p.count);
                }
                return n;
            }());
    }
}

TEST(HotelLayoutsTest, StationsThatServeEachOtherNameEachOther) {
    const LevelLayout lodge = Layout(3);
    // The log rack restocks the fire with the woodpile's logs; the shelf restocks the stall with
    // the storeroom's gift boxes; the stew counter hands out the pot's stew.
    EXPECT_EQ(lodge.FindStation(3805)->sourceId, 3803);
    // The item is read from the dispenser and not written as a number, so the check holds even if
    // both ids change together.
    EXPECT_EQ(lodge.FindStation(3805)->refillItemId, lodge.FindStation(3804)->cleanItemId);
    EXPECT_EQ(lodge.FindStation(3811)->sourceId, 3809);
    EXPECT_EQ(lodge.FindStation(3811)->refillItemId, lodge.FindStation(3810)->cleanItemId);
    EXPECT_EQ(lodge.FindStation(3808)->sourceId, 3807);
    // The cooker takes exactly one input, the item that 3806 hands out.
    EXPECT_EQ(lodge.FindStation(3807)->inputIds,
              std::vector<std::int32_t>{lodge.FindStation(3806)->cleanItemId});

    // Each room of the garden resort has its own pot, which plants the flower the stands hold.
    const LevelLayout garden = Layout(2);
    // Collected in layout order, so the comparison below fixes both the order of the pots and that
    // each room from 2001 to 2005 has exactly one.
    std::vector<std::int32_t> potRooms;
    for (const LayoutStation& site : garden.stations) {
        if (site.kind == StationKind::FlowerPotRoom || site.kind == StationKind::FlowerPotSpawn) {
            EXPECT_EQ(site.itemIds, std::vector<std::int32_t>{2300}) << site.name;
            EXPECT_EQ(site.rottenItemId, 2301) << site.name;
        }
        if (site.kind == StationKind::FlowerPotRoom) {
            potRooms.push_back(site.sourceId);
        }
    }
    EXPECT_EQ(potRooms, (std::vector<std::int32_t>{2001, 2002, 2003, 2004, 2005}));
    const LayoutStation* taxi = garden.FindStation(2807);
    ASSERT_TRUE(taxi->queueHead.has_value());
    EXPECT_GT(taxi->vehicleStart.x, 1280);  // the taxi comes in from outside the view
    EXPECT_GT(taxi->exitPos.y, 720);        // and drives out of it
}

// One deliberate fault: a single field of a single station is overwritten or removed, and the
// validator must complain about that field.
struct Broken {
    int hotel;
    const char* what;
    std::size_t station;  // the index in /stations of the station changed
    const char* field;
    std::optional<nlohmann::json> now;  // none removes the field
    const char* expected;               // what the complaint must say
};

// Finds the first station with the id, which for the shared flower ids means the first pot or
// stand. The index is used on the JSON array too, so it relies on the reader keeping the file's
// order. An id not found gives the number of stations, one past the last index.
std::size_t IndexOf(int hotel, std::int32_t id) {
    const LevelLayout layout = Layout(hotel);
    for (std::size_t i = 0; i < layout.stations.size(); ++i) {
        if (layout.stations[i].id == id) {
            return i;
        }
    }
    return layout.stations.size();
}

TEST(HotelLayoutsTest, BrokenStationLinksAreRefusedNamingTheField) {
    // Some wrong values name stations that do exist but are of the wrong kind: 3802 is a water
    // machine and 2801 a clean room, so a check for a known id alone would let them through.
    const std::vector<Broken> cases = {
        {3, "a refill point of no stocked station", IndexOf(3, 3805), "sourceId", 3802,
         "/sourceId: 3802 is no Fireplace or SouvenirStall"},
        {3, "a refill item no dispenser hands out", IndexOf(3, 3811), "refillItemId", 3100,
         "/refillItemId: 3100 is handed out by no CleanRoom"},
        {3, "a queue without its head place", IndexOf(3, 3803), "queueHead", std::nullopt,
         "/queueHead: missing"},
        {4, "a queue head off the floor", IndexOf(4, 4804), "queueHead",
         nlohmann::json::array({640, 100}), "/queueHead"},
        {2, "a pot of no room", IndexOf(2, 2805), "sourceId", 2801,
         "/sourceId: 2801 is no room of this layout"},
        {2, "a stand without its wilted flower", IndexOf(2, 2804), "rottenItemId", std::nullopt,
         "/rottenItemId: the wilted flower's item is missing"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = nlohmann::json::parse(LayoutText(c.hotel));
        // A reference into doc, so the change below lands in the text that is dumped and read
        // again.
        nlohmann::json& station = doc["stations"][c.station];
        if (c.now) {
            station[c.field] = *c.now;
        } else {
            station.erase(c.field);
        }
        const LevelLayout layout = ReadLevelLayout(doc.dump(), "Scenes/Hotel");
        // A single fault may draw more than one complaint, so they are joined and the expected one
        // is searched for.
        std::string all;
        for (const auto& problem : ValidateLevelLayout(layout, Hotel(c.hotel), "Scenes/Hotel")) {
            all += problem.message + "\n";
        }
        // The complaint must name the changed station as well as the field: at index 4, a missing
        // queue head has to give /stations/4/queueHead: missing.
        const std::string prefix = "/stations/" + std::to_string(c.station);
        EXPECT_NE(all.find(prefix + c.expected), std::string::npos) << all;
    }
}

TEST(HotelLayoutsTest, AFireThatBurnsNoTimeAtSomeLevelIsRefused) {
    HotelData lodge = Hotel(3);
    for (MachineData& machine : lodge.machines) {
        if (machine.id == 3803) {
            // Index 2 holds the time for level 3, the level the complaint names.
            machine.activeTimes[2] = 0;
        }
    }
    std::string all;
    for (const auto& problem : ValidateLevelLayout(Layout(3), lodge, "x")) {
        all += problem.message + "\n";
    }
    EXPECT_NE(all.find("/stations/" + std::to_string(IndexOf(3, 3803)) +
                       "/id: Fireplace burns a log for 0 s at level 3"),
              std::string::npos)
        << all;
    // The unchanged catalogue passes with the same layout, so the complaint above comes from the
    // zero alone.
    EXPECT_TRUE(ValidateLevelLayout(Layout(3), Hotel(3), "x").empty());
}

TEST(HotelLayoutsTest, TwoStationsOfOneIdAreRefusedUnlessBothAreFlowerStations) {
    nlohmann::json doc = nlohmann::json::parse(LayoutText(4));
    // A copy and not a reference, because push_back may move the array's elements. Renaming it
    // leaves the original untouched, and the two still share id 4805.
    nlohmann::json copy = doc["stations"][IndexOf(4, 4805)];
    copy["name"] = "SecondFruitBar";
    doc["stations"].push_back(copy);
    std::string all;
    for (const auto& problem :
         ValidateLevelLayout(ReadLevelLayout(doc.dump(), "Scenes/Hotel"), Hotel(4), "x")) {
        all += problem.message + "\n";
    }
    EXPECT_NE(all.find("/id: 4805 repeats"), std::string::npos) << all;
    // The garden resort's five pots and six stands share their ids and pass.
    EXPECT_TRUE(ValidateLevelLayout(Layout(2), Hotel(2), "x").empty());
}

}  // namespace
}  // namespace velmora::testing
