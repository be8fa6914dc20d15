/*
 * Checks hotel layouts by loading the shipped text, changing one field of its JSON at a time and
 * looking for the complaint that must follow. Complaints() is the common path: it reads a text,
 * validates the result against the hotel catalogue and turns a thrown error or a list of problems
 * into plain lines, which Joined() merges into one string to search or compare. Two tests go
 * through ValidateShippedLayouts() instead, which walks a content folder, once on the shipped one
 * and once on a small temporary copy.
 */
#include "level/level_layout.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/test_game.hpp"
#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "level/character_base.hpp"
#include "level/level_layout_validator.hpp"

namespace velmora::testing {
namespace {

const std::filesystem::path kContent = VELMORA_DEFAULT_CONTENT_DIR;
// The document name has no ".json"; it is passed to the reader and the validator, and must come
// back unchanged in what they report.
const std::string kDocument = "Scenes/Hotel_1";

// A file that cannot be opened gives an empty string, not an error, so a wrong path shows up later
// as a parse failure.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HotelData Hotel1() {
    const auto path = kContent / "HotelsData/hotel_1.json";
    return CatalogueJson::ParseHotel(ReadText(path), "HotelsData/hotel_1");
}

std::string ShippedText() {
    return ReadText(kContent / "Scenes/Hotel_1.json");
}

// Every complaint about a layout text, reading and checking, one line each.
std::vector<std::string> Complaints(const std::string& text) {
    std::vector<std::string> lines;
    try {
        // Reading throws at its first error, so a text that cannot be read gives a single line and
        // is never validated; a readable one gives a line for each problem found.
        const LevelLayout layout = ReadLevelLayout(text, kDocument);
        for (const ContentProblem& problem : ValidateLevelLayout(layout, Hotel1(), kDocument)) {
            EXPECT_EQ(problem.document, kDocument);
            lines.push_back(problem.message);
        }
    } catch (const ContentError& error) {
        EXPECT_EQ(error.document(), kDocument);
        // The position goes in front so that a reading error has the same "/field: text" form that
        // the expected strings use.
        lines.push_back(error.position() + ": " + error.detail());
    }
    return lines;
}

// Every line ends in a newline, and no complaints give an empty string, which the guest ring test
// relies on to mean "accepted".
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) {
        all += line + "\n";
    }
    return all;
}

TEST(LevelLayoutTest, ShippedLayoutReadsAndPlacesEveryStationOfTheCatalogueByKind) {
    int documents = 0;
    const auto problems = ValidateShippedLayouts(kContent, &documents);
    // A folder with no layouts would also report no problems, so the count has to be checked; it
    // changes when a shipped layout is added or removed.
    EXPECT_EQ(documents, 4);
    for (const auto& problem : problems) {
        ADD_FAILURE() << problem.document << ": " << problem.message;
    }

    const LevelLayout layout = ReadLevelLayout(ShippedText(), kDocument);
    EXPECT_EQ(layout.receiptTableId, 1800);
    const std::map<int, StationKind> kinds = {
        {1001, StationKind::RestRoom},      {1002, StationKind::RestRoom},
        {1003, StationKind::RestRoom},      {1004, StationKind::RestRoom},
        {1005, StationKind::RestRoom},      {1801, StationKind::CleanRoom},
        {1802, StationKind::WaterMachine},  {1803, StationKind::KebabMachine},
        {1804, StationKind::WaterMachine},  {1805, StationKind::KebabMachine},
        {1806, StationKind::CheeseMachine}, {1807, StationKind::ToppingMachine},
    };
    // Equal sizes plus a successful lookup of each id below mean that the layout has no station
    // beyond those in the map.
    ASSERT_EQ(layout.stations.size(), kinds.size());
    for (const auto& [id, kind] : kinds) {
        const LayoutStation* station = layout.FindStation(id);
        ASSERT_NE(station, nullptr) << id;
        // Names are compared instead of enum values so that a failure prints readable kinds.
        EXPECT_EQ(StationKindName(station->kind), StationKindName(kind)) << id;
    }
    // Needs no null check: 1806 is in the map, and the loop's ASSERT_NE would already have ended
    // the test.
    const LayoutStation* grill = layout.FindStation(1806);
    // Order matters here, as vectors compare element by element. The scripted player in
    // level_play_test.cpp pairs items and inputs by index: 1104 is made from 1101, and 1105 from
    // 1103.
    EXPECT_EQ(grill->itemIds, (std::vector<std::int32_t>{1104, 1105}));
    EXPECT_EQ(grill->inputIds, (std::vector<std::int32_t>{1101, 1103}));
    for (const GuestTemplate& guest : layout.guests) {
        EXPECT_EQ(guest.commandLength, 8) << guest.id;
    }
}

struct Broken {
    const char* what;
    const char* pointer;                // the field changed
    std::optional<nlohmann::json> now;  // its new value; none removes it
    const char* expected;               // what the complaint must say
};

TEST(LevelLayoutTest, BrokenLayoutsAreRefusedNamingTheField) {
    using nlohmann::json;
    // Goes from y 262 to 705 at x 20 before crossing to x 1260, which gives a signed shoelace area
    // of -549320 (1240 x 443). Like the other two outlines, it repeats its first point at the end,
    // so closure is not what gets it refused.
    const json reversed =
        json::parse("[[20, 262], [20, 705], [1260, 705], [1260, 262], [20, 262]]");
    // Runs from x 0 to 1300, wider than the 1280 view, and is wound the same way as `reversed`.
    const json wide = json::parse("[[0, 300], [0, 350], [1300, 350], [1300, 300], [0, 300]]");
    // A bow tie whose long edges meet at (640, 483.5). Its halves are wound in opposite directions
    // and their signed areas cancel to 0, so winding alone cannot describe it.
    const json crossed = json::parse("[[20, 262], [1260, 705], [1260, 262], [20, 705], [20, 262]]");
    // Several rows depend on the shipped order: station 10 is the cheese grill, so giving it id
    // 1808 leaves 1806 unplaced. The two tag rows differ: "WaitPoint" is refused as a value, while
    // "WaitPointIn" is accepted but leaves no WaitPointOut zone.
    const std::vector<Broken> cases = {
        {"open area", "/floor/areas/0/outline/4", std::nullopt,
         "/floor/areas/0/outline: not closed"},
        {"area wound the other way", "/floor/areas/0/outline", reversed,
         "/floor/areas/0/outline: wound counter-clockwise"},
        {"area crossing itself", "/floor/areas/0/outline", crossed,
         "/floor/areas/0/outline: crosses"},
        {"obstacle leaving the floor", "/floor/obstacles/1/outline", wide,
         "/floor/obstacles/1/outline: not strictly inside"},
        {"spawn off the floor", "/spawnPos", json::parse("[-200, 662]"), "/spawnPos: "},
        {"desk place inside the desk", "/clerkPos", json::parse("[600, 590]"), "/clerkPos: "},
        {"line running off the floor", "/checkInLine/slots", 30,
         "/checkInLine: place 17 at (-120, 662)"},
        {"clerk ring of one task", "/clerk/commandLength", 1, "/clerk: a ring of 1 x 1 cannot"},
        {"no point for the clerk", "/clerkPos", std::nullopt, "/clerkPos: missing"},
        {"station target on a counter", "/stations/6/target", json::parse("[720, 430]"),
         "/stations/6/target: (720, 430) is off"},
        {"station off screen", "/stations/11/position", json::parse("[1300, 440]"),
         "/stations/11/position: (1300, 440) is outside the 1280x720 view"},
        {"duplicate id", "/stations/1/id", 1001, "/stations/1/id: 1001 repeats /stations/0/id"},
        {"station left out", "/stations/10/id", 1808, "Cheese Grill (1806) is not placed"},
        {"desk as a station", "/stations/9/id", 1800, "/stations/9/id: the reception desk"},
        {"room as a machine", "/stations/2/kind", "KebabMachine",
         "/stations/2/kind: a guest room is a RestRoom"},
        {"unknown kind", "/stations/7/kind", "Blender", "/stations/7/kind: \"Blender\""},
        {"cheese grill without inputs", "/stations/10/inputIds", json::array(),
         "/stations/10/inputIds: CheeseMachine takes 2 input(s), not 0"},
        {"product of another hotel", "/stations/6/itemIds", json::parse("[2100]"),
         "/stations/6/itemIds: 2100 is no product of hotel 1"},
        {"room cleaned with another item", "/stations/3/cleanItemId", 1901,
         "/stations/3/cleanItemId: 1901 is not the item 1900"},
        {"short guest ring", "/guests/2/commandLength", 4, "/guests/2/commandLength: 4 cannot"},
        {"duplicate look id", "/guests/4/id", 1, "/guests/4/id: 1 repeats /guests/0/id"},
        {"check-out zone missing", "/zones/1/tag", "WaitPoint", "/zones/1/tag: \"WaitPoint\""},
        {"check-out zone missing, named", "/zones/1/tag", "WaitPointIn", "no WaitPointOut zone"},
        {"zone off its line head", "/zones/0/center", json::parse("[300, 662]"),
         "/zones/0: does not cover the head"},
        {"circle of no size", "/zones/1/radius", 0, "/zones/1/radius: must be above 0"},
        {"unknown shape", "/zones/0/shape", "hexagon", "/zones/0/shape"},
    };
    const json shipped = json::parse(ShippedText());
    for (const Broken& broken : cases) {
        // A fresh copy for each case keeps one row's damage from showing up in the next.
        json doc = shipped;
        const json::json_pointer pointer(broken.pointer);
        if (broken.now) {
            // Indexing with a pointer creates a missing object key, so a misspelt last name would
            // add a field instead of changing one.
            doc[pointer] = *broken.now;
        } else {
            // Removal goes through the parent, because arrays erase by number and objects by key.
            // For "/floor/areas/0/outline/4" the parent is the outline and the index is 4; for
            // "/clerkPos" it is the whole document.
            json& parent = doc[pointer.parent_pointer()];
            if (parent.is_array()) {
                parent.erase(std::stoul(pointer.back()));
            } else {
                parent.erase(pointer.back());
            }
        }
        const auto complaints = Complaints(doc.dump());
        const std::string all = Joined(complaints);
        // A substring is enough, since one broken field may cause further complaints.
        EXPECT_NE(all.find(broken.expected), std::string::npos)
            << broken.what << ": expected \"" << broken.expected << "\" in\n"
            << all;
    }
}

// Tests both sides of the limit: a ring of exactly the longest route is accepted, one shorter is
// refused. The whole text is compared, so a second complaint would fail too.
TEST(LevelLayoutTest, AGuestRingHoldsAtLeastTheLongestGuestRoute) {
    nlohmann::json doc = nlohmann::json::parse(ShippedText());
    doc["guests"][1]["commandLength"] = CharacterBase::kLongestGuestRoute;
    EXPECT_EQ(Joined(Complaints(doc.dump())), "");
    doc["guests"][1]["commandLength"] = CharacterBase::kLongestGuestRoute - 1;
    EXPECT_EQ(Joined(Complaints(doc.dump())),
              "/guests/1/commandLength: " + std::to_string(CharacterBase::kLongestGuestRoute - 1) +
                  " cannot hold the " + std::to_string(CharacterBase::kLongestGuestRoute) +
                  " commands queued for a guest at once\n");
}

TEST(LevelLayoutTest, ShippedCheckReportsABrokenLayoutAndALayoutOfNoHotel) {
    TempDir dir;
    // The folders must exist first, as neither copying a file nor opening a stream creates them.
    std::filesystem::create_directories(dir.path() / "HotelsData");
    std::filesystem::create_directories(dir.path() / "Scenes");
    std::filesystem::copy_file(kContent / "HotelsData/hotel_1.json",
                               dir.path() / "HotelsData/hotel_1.json");
    nlohmann::json doc = nlohmann::json::parse(ShippedText());
    doc["guests"][0]["commandLength"] = 3;
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // validation reads it.
    std::ofstream(dir.path() / "Scenes/Hotel_1.json") << doc.dump();
    // Only hotel 1 has catalogue data in this folder, so this layout belongs to no hotel. It must
    // be reported, yet not counted in `documents`.
    std::ofstream(dir.path() / "Scenes/Hotel_9.json") << "{}";
    // A scene that is not a hotel layout must be passed over: it adds neither to the count nor to
    // the problems.
    std::ofstream(dir.path() / "Scenes/Menu.json") << "{}";

    int documents = 0;
    const auto problems = ValidateShippedLayouts(dir.path(), &documents);
    EXPECT_EQ(documents, 1);
    // Must stop the test on a mismatch, because the lines below index both entries.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].document, "Scenes/Hotel_1");
    EXPECT_NE(problems[0].message.find("/guests/0/commandLength"), std::string::npos);
    EXPECT_EQ(problems[1].document, "Scenes/Hotel_9");
}

}  // namespace
}  // namespace velmora::testing
