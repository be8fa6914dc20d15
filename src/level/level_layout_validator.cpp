#include "level/level_layout_validator.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>

#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "engine/assets/text_assets.hpp"
#include "level/layout_geometry.hpp"

namespace velmora {

namespace {

namespace geo = layout_geometry;
using engine::Vec2;

constexpr const char* kCheckInTag = "WaitPointIn";
constexpr const char* kCheckOutTag = "WaitPointOut";
// The longest run of commands queued for a guest at once: a queue station's three, then the walk
// out and the disposal.
constexpr int kMinCommandLength = 5;
// The reference view the layout is drawn in: a station outside it could never be tapped.
constexpr float kViewWidth = 1280;
constexpr float kViewHeight = 720;

std::string Show(Vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

std::string Index(const char* list, std::size_t i) {
    return std::string("/") + list + "/" + std::to_string(i);
}

class Checker {
public:
    Checker(const LevelLayout& layout, const HotelData& hotel, std::string document)
        : layout_(layout), hotel_(hotel), document_(std::move(document)) {}

    std::vector<ContentProblem> Run() {
        if (layout_.hotelId != hotel_.id) {
            Bad("/hotelId", std::to_string(layout_.hotelId) + " is not the hotel " +
                                std::to_string(hotel_.id) + " this layout belongs to");
        }
        if (!(layout_.designUnit > 0)) {
            Bad("/designUnit", "must be above 0");
        }
        Floor();
        Points();
        Lines();
        Zones();
        Guests();
        Stations();
        return std::move(problems_);
    }

private:
    void Bad(const std::string& field, const std::string& message) {
        problems_.push_back({document_, field + ": " + message});
    }

    bool Outline(const std::string& field, const std::vector<Vec2>& points, bool isArea) {
        if (!geo::IsClosed(points)) {
            Bad(field, "not closed: at least three corners, then the first point again");
            return false;
        }
        if (!geo::IsSimple(points)) {
            Bad(field, "crosses or touches itself");
            return false;
        }
        const double area = geo::SignedArea2(points);
        if (isArea && !(area > 0)) {
            Bad(field, "wound counter-clockwise on screen; walkable areas run clockwise");
            return false;
        }
        if (!isArea && !(area < 0)) {
            Bad(field, "wound clockwise on screen; obstacles run counter-clockwise");
            return false;
        }
        return true;
    }

    static bool EdgesMeet(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        for (std::size_t i = 0; i + 1 < a.size(); ++i) {
            for (std::size_t j = 0; j + 1 < b.size(); ++j) {
                if (geo::SegmentsMeet(a[i], a[i + 1], b[j], b[j + 1])) {
                    return true;
                }
            }
        }
        return false;
    }

    void Floor() {
        if (layout_.floorAreas.empty()) {
            Bad("/floor/areas", "no walkable area");
        }
        for (std::size_t i = 0; i < layout_.floorAreas.size(); ++i) {
            const auto& points = layout_.floorAreas[i].points;
            if (!Outline(Index("floor/areas", i) + "/outline", points, true)) {
                continue;
            }
            for (const std::vector<Vec2>* other : areas_) {
                const bool overlaps =
                    std::any_of(
                        points.begin(), points.end(),
                        [&](Vec2 p) { return geo::Locate(p, *other) == geo::Place::Inside; }) ||
                    std::any_of(other->begin(), other->end(), [&](Vec2 p) {
                        return geo::Locate(p, points) == geo::Place::Inside;
                    });
                if (overlaps) {
                    Bad(Index("floor/areas", i) + "/outline", "overlaps another walkable area");
                }
            }
            areas_.push_back(&points);
        }
        for (std::size_t i = 0; i < layout_.obstacles.size(); ++i) {
            const auto& points = layout_.obstacles[i].points;
            const std::string field = Index("floor/obstacles", i) + "/outline";
            if (!Outline(field, points, false)) {
                continue;
            }
            const bool inside = std::any_of(areas_.begin(), areas_.end(), [&](const auto* area) {
                return !EdgesMeet(points, *area) &&
                       std::all_of(points.begin(), points.end(), [&](Vec2 p) {
                           return geo::Locate(p, *area) == geo::Place::Inside;
                       });
            });
            if (!inside) {
                Bad(field, "not strictly inside one walkable area");
                continue;
            }
            obstacles_.push_back(&points);
        }
    }

    bool OnFloor(Vec2 p) const {
        const bool onArea = std::any_of(areas_.begin(), areas_.end(), [&](const auto* area) {
            return geo::Locate(p, *area) != geo::Place::Outside;
        });
        return onArea && std::none_of(obstacles_.begin(), obstacles_.end(), [&](const auto* o) {
                   return geo::Locate(p, *o) == geo::Place::Inside;
               });
    }

    void Point(const std::string& field, Vec2 p) {
        if (!OnFloor(p)) {
            Bad(field, Show(p) + " is off the walkable floor");
        }
    }

    void InView(const std::string& field, Vec2 p) {
        if (p.x < 0 || p.x > kViewWidth || p.y < 0 || p.y > kViewHeight) {
            Bad(field, Show(p) + " is outside the 1280x720 view, where it cannot be tapped");
        }
    }

    void Points() {
        InView("/desk/position", layout_.deskPos);
        Point("/spawnPos", layout_.spawnPos);
        Point("/disposePos", layout_.disposePos);
        Point("/clerkPos", layout_.clerkPos);
        // A tap gives the clerk two tasks at once (the walk and the work).
        if (layout_.clerkCommandLength < 1 || layout_.clerkCommandRatio < 1 ||
            layout_.clerkCommandLength * layout_.clerkCommandRatio < 2) {
            Bad("/clerk", "a ring of " + std::to_string(layout_.clerkCommandLength) + " x " +
                              std::to_string(layout_.clerkCommandRatio) +
                              " cannot hold the two tasks of one tap");
        }
    }

    void Line(const std::string& field, const LayoutLine& line) {
        if (line.slots < 1) {
            Bad(field + "/slots", "a line holds at least one place");
        }
        if (line.slotStep == Vec2{}) {
            Bad(field + "/slotStep", "places of a line must not stand on one another");
        }
        for (int i = 0; i < line.slots; ++i) {
            if (!OnFloor(line.SlotPos(i))) {
                Bad(field, "place " + std::to_string(i) + " at " + Show(line.SlotPos(i)) +
                               " is off the walkable floor");
                break;
            }
        }
    }

    void Lines() {
        Line("/checkInLine", layout_.checkInLine);
        Line("/checkOutLine", layout_.checkOutLine);
    }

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
            const std::string field = Index("zones", i);
            const bool checkIn = zone.tag == kCheckInTag;
            if (!checkIn && zone.tag != kCheckOutTag) {
                Bad(field + "/tag",
                    "\"" + zone.tag + "\" is neither " + kCheckInTag + " nor " + kCheckOutTag);
                continue;
            }
            if (!seen.emplace(zone.tag, i).second) {
                Bad(field + "/tag", "a second " + zone.tag + " zone");
            }
            if (zone.shape == engine::TriggerShape::Circle && !(zone.radius > 0)) {
                Bad(field + "/radius", "must be above 0");
            }
            if (zone.shape == engine::TriggerShape::Rectangle &&
                !(zone.size.x > 0 && zone.size.y > 0)) {
                Bad(field + "/size", "width and height must be above 0");
            }
            const LayoutLine& line = checkIn ? layout_.checkInLine : layout_.checkOutLine;
            if (!Covers(zone, line.head)) {
                Bad(field, "does not cover the head of its line at " + Show(line.head));
            }
        }
        for (const char* tag : {kCheckInTag, kCheckOutTag}) {
            if (!seen.count(tag)) {
                Bad("/zones", std::string("no ") + tag + " zone");
            }
        }
    }

    void Guests() {
        if (layout_.guests.empty()) {
            Bad("/guests", "no guest templates");
        }
        std::map<std::int32_t, std::size_t> ids;
        for (std::size_t i = 0; i < layout_.guests.size(); ++i) {
            const GuestTemplate& guest = layout_.guests[i];
            const std::string field = Index("guests", i);
            if (!ids.emplace(guest.id, i).second) {
                Bad(field + "/id", std::to_string(guest.id) + " repeats /guests/" +
                                       std::to_string(ids[guest.id]) + "/id");
            }
            if (guest.look.empty()) {
                Bad(field + "/look", "missing");
            }
            if (guest.commandLength < kMinCommandLength) {
                Bad(field + "/commandLength",
                    std::to_string(guest.commandLength) +
                        " cannot hold the five commands queued for a guest at once");
            }
        }
    }

    bool IsRoom(std::int32_t id) const {
        return std::any_of(hotel_.rooms.begin(), hotel_.rooms.end(),
                           [&](const RoomData& r) { return r.id == id; });
    }
    bool IsMachine(std::int32_t id) const {
        return std::any_of(hotel_.machines.begin(), hotel_.machines.end(),
                           [&](const MachineData& m) { return m.id == id; });
    }
    bool IsProduct(std::int32_t id) const {
        return std::any_of(hotel_.ingredients.begin(), hotel_.ingredients.end(),
                           [&](const IngredientData& i) { return i.id == id; });
    }

    void Stations();
    void StationItems(const LayoutStation& station, const std::string& field);
    void Placed(std::int32_t id, const std::string& name);

    const LevelLayout& layout_;
    const HotelData& hotel_;
    std::string document_;
    std::vector<ContentProblem> problems_;
    std::vector<const std::vector<Vec2>*> areas_;      // well-formed areas
    std::vector<const std::vector<Vec2>*> obstacles_;  // well-formed obstacles
};

void Checker::Stations() {
    if (!IsMachine(layout_.receiptTableId)) {
        Bad("/receiptTableId", std::to_string(layout_.receiptTableId) + " is no station of hotel " +
                                   std::to_string(hotel_.id));
    }
    std::map<std::int32_t, std::size_t> ids;
    std::map<std::string, std::size_t> names;
    for (std::size_t i = 0; i < layout_.stations.size(); ++i) {
        const LayoutStation& station = layout_.stations[i];
        const std::string field = Index("stations", i);
        if (!ids.emplace(station.id, i).second) {
            Bad(field + "/id", std::to_string(station.id) + " repeats /stations/" +
                                   std::to_string(ids[station.id]) + "/id");
        }
        if (station.name.empty()) {
            Bad(field + "/name", "missing");
        } else if (!names.emplace(station.name, i).second) {
            Bad(field + "/name", "\"" + station.name + "\" repeats /stations/" +
                                     std::to_string(names[station.name]) + "/name");
        }
        Point(field + "/target", station.target);
        InView(field + "/position", station.position);
        const bool room = IsRoom(station.id);
        if (station.id == layout_.receiptTableId) {
            Bad(field + "/id", "the reception desk is the layout's desk, not a station");
        } else if (!room && !IsMachine(station.id)) {
            Bad(field + "/id", std::to_string(station.id) + " is no room or station of hotel " +
                                   std::to_string(hotel_.id));
        } else if (room != (station.kind == StationKind::RestRoom)) {
            Bad(field + "/kind", room ? "a guest room is a RestRoom"
                                      : std::string(StationKindName(station.kind)) +
                                            " is for guest rooms; this is a station");
        } else {
            StationItems(station, field);
        }
    }
    for (const RoomData& room : hotel_.rooms) {
        Placed(room.id, room.name);
    }
    for (const MachineData& machine : hotel_.machines) {
        if (machine.id != layout_.receiptTableId) {
            Placed(machine.id, machine.name);
        }
    }
}

void Checker::Placed(std::int32_t id, const std::string& name) {
    if (layout_.FindStation(id) == nullptr) {
        Bad("/stations", name + " (" + std::to_string(id) + ") is not placed");
    }
}

void Checker::StationItems(const LayoutStation& station, const std::string& field) {
    std::size_t products = 1;  // how many products the class hands out; 0 for none
    std::size_t inputs = 0;    // how many inputs it takes
    switch (station.kind) {
        case StationKind::RestRoom: {
            products = 0;
            const LayoutStation* cleaner = layout_.FindStation(station.cleanRoomId);
            if (cleaner == nullptr || cleaner->kind != StationKind::CleanRoom) {
                Bad(field + "/cleanRoomId",
                    std::to_string(station.cleanRoomId) + " is no CleanRoom of this layout");
            } else if (cleaner->cleanItemId != station.cleanItemId) {
                Bad(field + "/cleanItemId",
                    std::to_string(station.cleanItemId) + " is not the item " +
                        std::to_string(cleaner->cleanItemId) + " its CleanRoom hands out");
            }
            break;
        }
        case StationKind::CleanRoom:
            products = 0;
            if (station.cleanItemId <= 0) {
                Bad(field + "/cleanItemId", "the cleaning item it hands out is missing");
            }
            break;
        case StationKind::TakeAwayMachine: {
            products = 0;
            const LayoutStation* source = layout_.FindStation(station.sourceId);
            if (source == nullptr || (source->kind != StationKind::AutoCooker &&
                                      source->kind != StationKind::WaterManualMachine)) {
                Bad(field + "/sourceId",
                    std::to_string(station.sourceId) + " is no AutoCooker or WaterManualMachine");
            }
            break;
        }
        case StationKind::CheeseMachine:
            products = std::max<std::size_t>(station.itemIds.size(), 1);
            inputs = products;
            break;
        case StationKind::ToppingMachine:
        case StationKind::AutoCooker:
            inputs = 1;
            break;
        case StationKind::KebabMachine:
        case StationKind::WaterMachine:
        case StationKind::WaterManualMachine:
            break;
    }
    const std::string kind(StationKindName(station.kind));
    if (station.itemIds.size() != products) {
        Bad(field + "/itemIds", kind + " hands out " + std::to_string(products) +
                                    " product(s), not " + std::to_string(station.itemIds.size()));
    }
    for (std::int32_t item : station.itemIds) {
        if (!IsProduct(item)) {
            Bad(field + "/itemIds",
                std::to_string(item) + " is no product of hotel " + std::to_string(hotel_.id));
        }
    }
    if (station.inputIds.size() != inputs) {
        Bad(field + "/inputIds", kind + " takes " + std::to_string(inputs) + " input(s), not " +
                                     std::to_string(station.inputIds.size()));
    }
    for (std::int32_t input : station.inputIds) {
        if (input <= 0) {
            Bad(field + "/inputIds", std::to_string(input) + " is no item id");
        }
    }
}

}  // namespace

std::vector<ContentProblem> ValidateLevelLayout(const LevelLayout& layout, const HotelData& hotel,
                                                const std::string& document) {
    return Checker(layout, hotel, document).Run();
}

std::vector<ContentProblem> ValidateShippedLayouts(const std::filesystem::path& contentDir,
                                                   int* documents) {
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
        owned.push_back(document);
        ++read;
        try {
            const LevelLayout layout = ReadLevelLayout(layoutAsset->text, document);
            const auto found = ValidateLevelLayout(layout, hotel, document);
            problems.insert(problems.end(), found.begin(), found.end());
        } catch (const ContentError& error) {
            problems.push_back({document, error.position() + ": " + error.detail()});
        }
    }
    for (const engine::TextAsset& asset : assets.LoadAll("Scenes")) {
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
