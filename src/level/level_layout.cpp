/*
 * Turns the JSON text of a hotel's floor plan into a LevelLayout and maps station kinds to and
 * from their document names. ReadLevelLayout parses the root object, and ReadLayout walks it
 * section by section, passing down the JSON path of each value so that a failure can name its
 * field. The helpers throw ContentError without a document name, which ReadLevelLayout adds on the
 * way out. Form is judged here, not sense: whether a place is on the floor or an id is unique is
 * not tested.
 */
#include "level/level_layout.hpp"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/content_error.hpp"
#include "data/json_fields.hpp"

namespace velmora {

namespace {

using Json = JsonFields::Json;

// Both name lookups use this one table, so they cannot disagree. A kind added to the enum without
// a row here gets an empty name and cannot be read from a document. Raising the size without
// adding a row leaves a zeroed entry, which would make an empty name parse as RestRoom.
constexpr std::array<std::pair<StationKind, std::string_view>, 18> kKindNames{{
    {StationKind::RestRoom, "RestRoom"},
    {StationKind::CleanRoom, "CleanRoom"},
    {StationKind::CheeseMachine, "CheeseMachine"},
    {StationKind::KebabMachine, "KebabMachine"},
    {StationKind::ToppingMachine, "ToppingMachine"},
    {StationKind::AutoCooker, "AutoCooker"},
    {StationKind::TakeAwayMachine, "TakeAwayMachine"},
    {StationKind::WaterMachine, "WaterMachine"},
    {StationKind::WaterManualMachine, "WaterManualMachine"},
    {StationKind::WelcomeGate, "WelcomeGate"},
    {StationKind::Fireplace, "Fireplace"},
    {StationKind::FlowerGarden, "FlowerGarden"},
    {StationKind::SouvenirStall, "SouvenirStall"},
    {StationKind::SouvenirRefillMachine, "SouvenirRefillMachine"},
    {StationKind::FlowerPotRoom, "FlowerPotRoom"},
    {StationKind::FlowerPotSpawn, "FlowerPotSpawn"},
    {StationKind::FloatStorage, "FloatStorage"},
    {StationKind::TaxiMachine, "TaxiMachine"},
}};

// The document name stays empty because the readers know only the path inside the JSON.
[[noreturn]] void Fail(const std::string& path, const std::string& detail) {
    throw ContentError("", path, detail);
}

// An explicit null counts as absent, so "spawnPos": null is reported as missing at "/spawnPos".
// The returned reference points into the parsed tree and must not outlive it.
const Json& Require(const Json& object, const char* key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        Fail(path + "/" + key, "missing");
    }
    return *it;
}

// The type tests come before get<float>, which would otherwise throw the JSON library's own
// exception and slip past the ContentError handler in ReadLevelLayout. Integers and fractions both
// pass; [1, 2, 3] does not.
engine::Vec2 ToPoint(const Json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        Fail(path, "expected a point [x, y]");
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

engine::Vec2 RequirePoint(const Json& object, const char* key, const std::string& path) {
    return ToPoint(Require(object, key, path), path + "/" + key);
}

// Only an absent or null field gives nullopt. A value that is present but is no point still
// throws, so a malformed optional field is not quietly dropped.
std::optional<engine::Vec2> OptionalPoint(const Json& object, const char* key,
                                          const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    return ToPoint(*it, path + "/" + key);
}

const Json& RequireObject(const Json& object, const char* key, const std::string& path) {
    const Json& value = Require(object, key, path);
    if (!value.is_object()) {
        Fail(path + "/" + key, "expected an object");
    }
    return value;
}

std::vector<LayoutOutline> ReadOutlines(const Json& floor, const char* key,
                                        const std::string& path) {
    std::vector<LayoutOutline> outlines;
    JsonFields::ReadObjects(floor, key, path, [&](const Json& j, const std::string& at) {
        LayoutOutline outline;
        JsonFields::Read(j, "name", outline.name, at);
        const Json& points = Require(j, "outline", at);
        if (!points.is_array()) {
            Fail(at + "/outline", "expected an array of points");
        }
        // The index goes into the path: with `at` being "/floor/areas/0", a bad third point is
        // reported at "/floor/areas/0/outline/2".
        for (std::size_t i = 0; i < points.size(); ++i) {
            outline.points.push_back(ToPoint(points[i], at + "/outline/" + std::to_string(i)));
        }
        outlines.push_back(std::move(outline));
    });
    return outlines;
}

// The line sits directly under the root, so the parent path given to RequireObject is empty and
// its errors read "/checkInLine", the same form as `path`.
LayoutLine ReadLine(const Json& root, const char* key) {
    const std::string path = std::string("/") + key;
    const Json& j = RequireObject(root, key, "");
    LayoutLine line;
    JsonFields::Read(j, "name", line.name, path);
    JsonFields::Read(j, "sprite", line.sprite, path);
    line.head = RequirePoint(j, "head", path);
    line.slotStep = RequirePoint(j, "slotStep", path);
    JsonFields::Read(j, "slots", line.slots, path);
    return line;
}

LayoutZone ReadZone(const Json& j, const std::string& path) {
    LayoutZone zone;
    JsonFields::Read(j, "tag", zone.tag, path);
    std::string shape = "rectangle";
    JsonFields::Read(j, "shape", shape, path);
    zone.center = RequirePoint(j, "center", path);
    // Only the measure that fits the shape is read. A radius given for a rectangle is ignored and
    // zone.radius keeps its default of 0.
    if (shape == "rectangle") {
        zone.shape = engine::TriggerShape::Rectangle;
        zone.size = RequirePoint(j, "size", path);
    } else if (shape == "circle") {
        zone.shape = engine::TriggerShape::Circle;
        JsonFields::Read(j, "radius", zone.radius, path);
    } else {
        Fail(path + "/shape", "\"" + shape + "\" is neither \"rectangle\" nor \"circle\"");
    }
    return zone;
}

LayoutStation ReadStation(const Json& j, const std::string& path) {
    LayoutStation station;
    JsonFields::Read(j, "id", station.id, path);
    std::string kind;
    JsonFields::Read(j, "kind", kind, path);
    const auto parsed = StationKindFromName(kind);
    // An unknown name must stop here, or the station would go on as a KebabMachine, the default
    // kind of LayoutStation.
    if (!parsed) {
        Fail(path + "/kind", "\"" + kind + "\" is no station kind");
    }
    station.kind = *parsed;
    JsonFields::Read(j, "name", station.name, path);
    JsonFields::Read(j, "sprite", station.sprite, path);
    station.position = RequirePoint(j, "position", path);
    station.target = RequirePoint(j, "target", path);
    JsonFields::Read(j, "itemIds", station.itemIds, path);
    JsonFields::Read(j, "inputIds", station.inputIds, path);
    JsonFields::Read(j, "cleanRoomId", station.cleanRoomId, path);
    JsonFields::Read(j, "cleanItemId", station.cleanItemId, path);
    JsonFields::Read(j, "sourceId", station.sourceId, path);
    JsonFields::Read(j, "refillItemId", station.refillItemId, path);
    JsonFields::Read(j, "rottenItemId", station.rottenItemId, path);
    JsonFields::Read(j, "stock", station.stock, path);
    // The queue fields stay optional because later code has to tell "not given" from a real point.
    station.queueHead = OptionalPoint(j, "queueHead", path);
    station.queueStep = OptionalPoint(j, "queueStep", path);
    // These three fall back to the station's own place, so position has to be read before them. A
    // station at (300, 400) without an exitPos gets (300, 400), and afterwards nothing shows that
    // the field was left out.
    station.exitPos = OptionalPoint(j, "exitPos", path).value_or(station.position);
    station.vehicleStart = OptionalPoint(j, "vehicleStart", path).value_or(station.position);
    station.vehicleStop = OptionalPoint(j, "vehicleStop", path).value_or(station.position);
    return station;
}

// The first bad field throws and ends the reading, so a document with several faults reports just
// the one that comes first in this order.
LevelLayout ReadLayout(const Json& root) {
    LevelLayout layout;
    // The root's path is empty; the helpers append "/" and the key, which gives "/hotelId" and not
    // "//hotelId".
    const std::string top;
    JsonFields::Read(root, "hotelId", layout.hotelId, top);
    JsonFields::Read(root, "designUnit", layout.designUnit, top);
    JsonFields::Read(root, "centerX", layout.centerX, top);
    JsonFields::Read(root, "floorSprite", layout.floorSprite, top);
    JsonFields::ReadObjects(root, "decor", top, [&](const Json& j, const std::string& at) {
        LayoutDecor decor;
        JsonFields::Read(j, "sprite", decor.sprite, at);
        decor.position = RequirePoint(j, "position", at);
        decor.size = OptionalPoint(j, "size", at).value_or(engine::Vec2{0, 0});
        JsonFields::Read(j, "standing", decor.standing, at);
        layout.decor.push_back(std::move(decor));
    });

    const Json& floor = RequireObject(root, "floor", top);
    layout.floorAreas = ReadOutlines(floor, "areas", "/floor");
    layout.obstacles = ReadOutlines(floor, "obstacles", "/floor");

    layout.spawnPos = RequirePoint(root, "spawnPos", top);
    layout.disposePos = RequirePoint(root, "disposePos", top);
    JsonFields::Read(root, "receiptTableId", layout.receiptTableId, top);
    const Json& desk = RequireObject(root, "desk", top);
    JsonFields::Read(desk, "name", layout.deskName, "/desk");
    JsonFields::Read(desk, "sprite", layout.deskSprite, "/desk");
    layout.deskPos = RequirePoint(desk, "position", "/desk");
    layout.clerkPos = RequirePoint(root, "clerkPos", top);
    // The clerk object may be left out or null, which keeps the default ring of 4 x 1 tasks. Any
    // other value that is not an object is an error.
    if (const auto clerk = root.find("clerk"); clerk != root.end() && !clerk->is_null()) {
        if (!clerk->is_object()) {
            Fail("/clerk", "expected an object");
        }
        JsonFields::Read(*clerk, "commandLength", layout.clerkCommandLength, "/clerk");
        JsonFields::Read(*clerk, "commandRatio", layout.clerkCommandRatio, "/clerk");
    }
    layout.checkInLine = ReadLine(root, "checkInLine");
    layout.checkOutLine = ReadLine(root, "checkOutLine");

    // Zones, guests and stations are appended as they are read, so their index in the layout
    // matches the array index that the validator puts into its problem paths.
    JsonFields::ReadObjects(root, "zones", top, [&](const Json& j, const std::string& at) {
        layout.zones.push_back(ReadZone(j, at));
    });
    JsonFields::ReadObjects(root, "guests", top, [&](const Json& j, const std::string& at) {
        GuestTemplate guest;
        JsonFields::Read(j, "id", guest.id, at);
        JsonFields::Read(j, "look", guest.look, at);
        JsonFields::Read(j, "commandLength", guest.commandLength, at);
        layout.guests.push_back(std::move(guest));
    });
    JsonFields::ReadObjects(root, "stations", top, [&](const Json& j, const std::string& at) {
        layout.stations.push_back(ReadStation(j, at));
    });
    return layout;
}

}  // namespace

// The returned view points at a string literal and stays valid for the whole run. A kind without a
// row gives an empty view.
std::string_view StationKindName(StationKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) {
            return name;
        }
    }
    return "";
}

// The match is exact, including case: "restRoom" gives nullopt.
std::optional<StationKind> StationKindFromName(std::string_view name) {
    for (const auto& [kind, n] : kKindNames) {
        if (n == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// The first match in document order wins, so where stations share an id (see SharesId) the later
// ones cannot be reached this way. The pointer leads into `stations` and dies when that vector
// grows or the layout is destroyed.
const LayoutStation* LevelLayout::FindStation(std::int32_t id) const {
    for (const LayoutStation& station : stations) {
        if (station.id == id) {
            return &station;
        }
    }
    return nullptr;
}

LevelLayout ReadLevelLayout(std::string_view text, const std::string& document) {
    // Parsing stays outside the try block because ParseObject is given the document name itself;
    // only errors from the readers still need it.
    const Json root = JsonFields::ParseObject(text, document);
    try {
        return ReadLayout(root);
    } catch (const ContentError& error) {
        throw error.InDocument(document);
    }
}

// The result carries no file extension. ValidateShippedLayouts uses the same string to load the
// layout, to label its problems and to compare it with asset paths, so a change of form affects
// all three.
std::string LevelLayoutDocument(const std::string& sceneName) {
    return "Scenes/" + sceneName;
}

}  // namespace velmora
