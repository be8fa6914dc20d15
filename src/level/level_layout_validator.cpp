/*
 * Tests parsed layouts against the rules of play that the JSON reader does not enforce, and
 * gathers problems instead of stopping at the first. For one layout, a Checker runs its steps in
 * turn, and the floor and station checks write into the same problem list. For a whole content
 * directory, each hotel's catalogue leads to the layout under its scene name, which is read and
 * checked. A last pass looks for hotel layouts that no catalogue claimed.
 */
#include "level/level_layout_validator.hpp"

#include <algorithm>
#include <cstddef>
#include <map>

#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "engine/assets/text_assets.hpp"
#include "level/character_base.hpp"
#include "level/content_sprite_check.hpp"
#include "level/layout_floor_check.hpp"
#include "level/layout_problems.hpp"
#include "level/layout_station_check.hpp"

namespace velmora {

namespace {

using engine::Vec2;

// The tag ties a zone to its line: the first goes with checkInLine, the second with checkOutLine.
// Zones() accepts no other tag and wants exactly one zone of each.
constexpr const char* kCheckInTag = "WaitPointIn";
constexpr const char* kCheckOutTag = "WaitPointOut";

// Keeps references to the layout and the hotel, so both must outlive it.
class Checker {
public:
    Checker(const LevelLayout& layout, const HotelData& hotel, const std::string& document)
        : layout_(layout), hotel_(hotel), problems_(document), floor_(layout, problems_) {}

    std::vector<ContentProblem> Run() {
        if (layout_.hotelId != hotel_.id) {
            problems_.Bad("/hotelId", std::to_string(layout_.hotelId) + " is not the hotel " +
                                          std::to_string(hotel_.id) + " this layout belongs to");
        }
        // Written as a negated comparison so that NaN fails too; `designUnit <= 0` would let it
        // through. The zone sizes and radius are tested the same way.
        if (!(layout_.designUnit > 0)) {
            problems_.Bad("/designUnit", "must be above 0");
        }
        Points();
        Lines();
        Zones();
        Guests();
        LayoutStationCheck(layout_, hotel_, floor_, problems_).Run();
        return problems_.Take();
    }

private:
    // Each factor of the clerk's ring is tested on its own before the product, since -2 x -1 also
    // makes 2. The defaults 4 x 1 pass, while 1 x 1 is refused.
    void Points() {
        floor_.Point("/spawnPos", layout_.spawnPos);
        floor_.Point("/disposePos", layout_.disposePos);
        floor_.Point("/clerkPos", layout_.clerkPos);
        // A tap gives the clerk two tasks at once (the walk and the work).
        if (layout_.clerkCommandLength < 1 || layout_.clerkCommandRatio < 1 ||
            layout_.clerkCommandLength * layout_.clerkCommandRatio < 2) {
            problems_.Bad("/clerk", "a ring of " + std::to_string(layout_.clerkCommandLength) +
                                        " x " + std::to_string(layout_.clerkCommandRatio) +
                                        " cannot hold the two tasks of one tap");
        }
    }

    void Line(const std::string& field, const LayoutLine& line) {
        if (line.slots < 1) {
            problems_.Bad(field + "/slots", "a line holds at least one place");
        }
        if (line.slotStep == Vec2{}) {
            problems_.Bad(field + "/slotStep", "places of a line must not stand on one another");
        }
        // Walks the same places the guests will stand on: head (600, 300), step (0, 40) and 3
        // slots test (600, 300), (600, 340) and (600, 380). With fewer than one slot the loop does
        // not run and only the slot count is reported.
        for (int i = 0; i < line.slots; ++i) {
            if (!floor_.OnFloor(line.SlotPos(i))) {
                problems_.Bad(field, "place " + std::to_string(i) + " at " +
                                         LayoutProblems::Show(line.SlotPos(i)) +
                                         " is off the walkable floor");
                // One report per line is enough, as the places after the first bad one would
                // mostly repeat it.
                break;
            }
        }
    }

    void Lines() {
        Line("/checkInLine", layout_.checkInLine);
        Line("/checkOutLine", layout_.checkOutLine);
    }

    // The border counts as inside. Size is the full width and height, hence the halves: centre
    // (100, 100) with size (40, 20) covers x from 80 to 120 and y from 90 to 110.
    static bool Covers(const LayoutZone& zone, Vec2 p) {
        const Vec2 d = p - zone.center;
        if (zone.shape == engine::TriggerShape::Circle) {
            return d.Length() <= zone.radius;
        }
        return std::abs(d.x) <= zone.size.x / 2 && std::abs(d.y) <= zone.size.y / 2;
    }

    void Zones() {
        std::map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < layout_.zones.size(); ++i) {
            const LayoutZone& zone = layout_.zones[i];
            const std::string field = LayoutProblems::Field("zones", i);
            const bool checkIn = zone.tag == kCheckInTag;
            if (!checkIn && zone.tag != kCheckOutTag) {
                problems_.Bad(field + "/tag", "\"" + zone.tag + "\" is neither " + kCheckInTag +
                                                  " nor " + kCheckOutTag);
                // Without a known tag there is no line to compare the zone with. The zone is not
                // entered in `seen` either, so a layout whose only check-in zone has a misspelt
                // tag gets two problems: the wrong tag and the absent WaitPointIn zone.
                continue;
            }
            // A repeated tag is reported, but the zone still goes through the shape and head tests
            // below.
            if (!seen.emplace(zone.tag, i).second) {
                problems_.Bad(field + "/tag", "a second " + zone.tag + " zone");
            }
            if (zone.shape == engine::TriggerShape::Circle && !(zone.radius > 0)) {
                problems_.Bad(field + "/radius", "must be above 0");
            }
            if (zone.shape == engine::TriggerShape::Rectangle &&
                !(zone.size.x > 0 && zone.size.y > 0)) {
                problems_.Bad(field + "/size", "width and height must be above 0");
            }
            // Past the tag test, a zone that is not check-in can only be check-out.
            const LayoutLine& line = checkIn ? layout_.checkInLine : layout_.checkOutLine;
            if (!Covers(zone, line.head)) {
                problems_.Bad(field, "does not cover the head of its line at " +
                                         LayoutProblems::Show(line.head));
            }
        }
        // This has to wait until the loop above has seen all zones.
        for (const char* tag : {kCheckInTag, kCheckOutTag}) {
            if (!seen.count(tag)) {
                problems_.Bad("/zones", std::string("no ") + tag + " zone");
            }
        }
    }

    void Guests() {
        if (layout_.guests.empty()) {
            problems_.Bad("/guests", "no guest templates");
        }
        std::map<std::int32_t, std::size_t> ids;
        for (std::size_t i = 0; i < layout_.guests.size(); ++i) {
            const GuestTemplate& guest = layout_.guests[i];
            const std::string field = LayoutProblems::Field("guests", i);
            // emplace leaves an existing entry alone, so `ids` keeps the first holder of an id.
            // With ids 5, 7, 5 the third template is reported as repeating "/guests/0/id".
            if (!ids.emplace(guest.id, i).second) {
                problems_.Bad(field + "/id", std::to_string(guest.id) + " repeats /guests/" +
                                                 std::to_string(ids[guest.id]) + "/id");
            }
            if (guest.look.empty()) {
                problems_.Bad(field + "/look", "missing");
            }
            // A ring shorter than the longest route queued at once would drop its last steps.
            if (guest.commandLength < CharacterBase::kLongestGuestRoute) {
                problems_.Bad(field + "/commandLength",
                              std::to_string(guest.commandLength) + " cannot hold the " +
                                  std::to_string(CharacterBase::kLongestGuestRoute) +
                                  " commands queued for a guest at once");
            }
        }
    }

    const LevelLayout& layout_;
    const HotelData& hotel_;
    // Must stay declared before floor_: members are initialised in declaration order, and floor_
    // receives this list in its constructor.
    LayoutProblems problems_;
    LayoutFloorCheck floor_;
};

}  // namespace

std::vector<ContentProblem> ValidateLevelLayout(const LevelLayout& layout, const HotelData& hotel,
                                                const std::string& document) {
    return Checker(layout, hotel, document).Run();
}

// Both pointers may be null: without `documents` the count is not handed out, and without
// `sprites` the pictures are not checked.
std::vector<ContentProblem> ValidateShippedLayouts(const std::filesystem::path& contentDir,
                                                   int* documents,
                                                   const engine::SpriteCatalog::Sprites* sprites) {
    const engine::TextAssets assets(contentDir);
    std::vector<ContentProblem> problems;
    std::vector<std::string> owned;
    int read = 0;
    for (const engine::TextAsset& asset : assets.LoadAll("HotelsData")) {
        HotelData hotel;
        try {
            hotel = CatalogueJson::ParseHotel(asset.text, asset.path);
        } catch (const ContentError&) {
            continue;  // the catalogue's own check reports it
        }
        const std::string document = LevelLayoutDocument(hotel.sceneName);
        const auto layoutAsset = assets.Load(document);
        if (!layoutAsset) {
            continue;  // this hotel's levels still play on the interim screen
        }
        // Noted and counted before reading, so a layout that fails to parse still counts as found
        // and is not reported again below as belonging to no hotel.
        owned.push_back(document);
        ++read;
        try {
            const LevelLayout layout = ReadLevelLayout(layoutAsset->text, document);
            const auto found = ValidateLevelLayout(layout, hotel, document);
            problems.insert(problems.end(), found.begin(), found.end());
            if (sprites != nullptr) {
                const auto pictures = CheckLayoutSprites(layout, *sprites, document);
                problems.insert(problems.end(), pictures.begin(), pictures.end());
            }
        } catch (const ContentError& error) {
            // A layout that cannot be read becomes a single problem, and the loop goes on with the
            // next hotel.
            problems.push_back({document, error.position() + ": " + error.detail()});
        }
    }
    // Runs after the hotel loop because `owned` is complete only then. Documents without the
    // "Hotel_" prefix are passed over.
    for (const engine::TextAsset& asset : assets.LoadAll("Scenes")) {
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        const bool hotelLayout = asset.name.rfind("Hotel_", 0) == 0;
        if (hotelLayout && std::find(owned.begin(), owned.end(), asset.path) == owned.end()) {
            problems.push_back({asset.path, "no hotel has the scene name " + asset.name});
        }
    }
    if (documents != nullptr) {
        *documents = read;
    }
    return problems;
}

}  // namespace velmora
