#include "level/layout_station_check.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>

namespace velmora {

namespace {

// The reference view the layout is drawn in: a station outside it could never be tapped.
constexpr float kViewWidth = 1280;
constexpr float kViewHeight = 720;

}  // namespace

bool LayoutStationCheck::IsRoom(std::int32_t id) const {
    return std::any_of(hotel_.rooms.begin(), hotel_.rooms.end(),
                       [&](const RoomData& r) { return r.id == id; });
}

bool LayoutStationCheck::IsMachine(std::int32_t id) const {
    return std::any_of(hotel_.machines.begin(), hotel_.machines.end(),
                       [&](const MachineData& m) { return m.id == id; });
}

bool LayoutStationCheck::IsProduct(std::int32_t id) const {
    return std::any_of(hotel_.ingredients.begin(), hotel_.ingredients.end(),
                       [&](const IngredientData& i) { return i.id == id; });
}

void LayoutStationCheck::InView(const std::string& field, engine::Vec2 p) {
    if (p.x < 0 || p.x > kViewWidth || p.y < 0 || p.y > kViewHeight) {
        problems_.Bad(field, LayoutProblems::Show(p) +
                                 " is outside the 1280x720 view, where it cannot be tapped");
    }
}

void LayoutStationCheck::Run() {
    InView("/desk/position", layout_.deskPos);
    if (!IsMachine(layout_.receiptTableId)) {
        problems_.Bad("/receiptTableId", std::to_string(layout_.receiptTableId) +
                                             " is no station of hotel " +
                                             std::to_string(hotel_.id));
    }
    std::map<std::int32_t, std::size_t> ids;
    std::map<std::string, std::size_t> names;
    for (std::size_t i = 0; i < layout_.stations.size(); ++i) {
        const LayoutStation& station = layout_.stations[i];
        const std::string field = LayoutProblems::Field("stations", i);
        if (!ids.emplace(station.id, i).second &&
            !(station.SharesId() && layout_.stations[ids[station.id]].kind == station.kind)) {
            problems_.Bad(field + "/id", std::to_string(station.id) + " repeats /stations/" +
                                             std::to_string(ids[station.id]) + "/id");
        }
        if (station.name.empty()) {
            problems_.Bad(field + "/name", "missing");
        } else if (!names.emplace(station.name, i).second) {
            problems_.Bad(field + "/name", "\"" + station.name + "\" repeats /stations/" +
                                               std::to_string(names[station.name]) + "/name");
        }
        floor_.Point(field + "/target", station.target);
        InView(field + "/position", station.position);
        const bool room = IsRoom(station.id);
        if (station.id == layout_.receiptTableId) {
            problems_.Bad(field + "/id", "the reception desk is the layout's desk, not a station");
        } else if (!room && !IsMachine(station.id)) {
            problems_.Bad(field + "/id", std::to_string(station.id) +
                                             " is no room or station of hotel " +
                                             std::to_string(hotel_.id));
        } else if (room != (station.kind == StationKind::RestRoom)) {
            problems_.Bad(field + "/kind", room ? "a guest room is a RestRoom"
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

void LayoutStationCheck::Placed(std::int32_t id, const std::string& name) {
    if (layout_.FindStation(id) == nullptr) {
        problems_.Bad("/stations", name + " (" + std::to_string(id) + ") is not placed");
    }
}

void LayoutStationCheck::BurnTimes(const LayoutStation& station, const std::string& field) {
    for (const MachineData& machine : hotel_.machines) {
        if (machine.id != station.id) {
            continue;
        }
        for (std::size_t level = 0; level < machine.activeTimes.size(); ++level) {
            if (!(machine.activeTimes[level] > 0)) {
                std::ostringstream seconds;
                seconds << machine.activeTimes[level];
                problems_.Bad(field + "/id", machine.name + " burns a log for " + seconds.str() +
                                                 " s at level " + std::to_string(level + 1) +
                                                 " (its activeTimes): a fire must burn a while");
            }
        }
    }
}

bool LayoutStationCheck::HandedOut(std::int32_t item) const {
    return item > 0 && std::any_of(layout_.stations.begin(), layout_.stations.end(),
                                   [&](const LayoutStation& s) {
                                       return s.kind == StationKind::CleanRoom &&
                                              s.cleanItemId == item;
                                   });
}

void LayoutStationCheck::QueuePlaces(const LayoutStation& station, const std::string& field) {
    switch (station.kind) {
        case StationKind::WelcomeGate:
        case StationKind::Fireplace:
        case StationKind::FlowerGarden:
        case StationKind::SouvenirStall:
        case StationKind::FloatStorage:
        case StationKind::TaxiMachine:
            break;
        default:
            return;
    }
    if (!station.queueHead) {
        problems_.Bad(field + "/queueHead", "missing: where the station's queue starts");
        return;
    }
    floor_.Point(field + "/queueHead", *station.queueHead);
    // Served guests walk to the float storage's exit, and to the taxi's stop (the taxi itself
    // drives in and out over the street, off the floor).
    if (station.kind == StationKind::FloatStorage) {
        floor_.Point(field + "/exitPos", station.exitPos);
    }
    if (station.kind == StationKind::TaxiMachine) {
        floor_.Point(field + "/vehicleStop", station.vehicleStop);
    }
}

void LayoutStationCheck::StationItems(const LayoutStation& station, const std::string& field) {
    std::size_t products = 1;  // how many products the class hands out; 0 for none
    std::size_t inputs = 0;    // how many inputs it takes
    switch (station.kind) {
        case StationKind::RestRoom: {
            products = 0;
            const LayoutStation* cleaner = layout_.FindStation(station.cleanRoomId);
            if (cleaner == nullptr || cleaner->kind != StationKind::CleanRoom) {
                problems_.Bad(field + "/cleanRoomId", std::to_string(station.cleanRoomId) +
                                                          " is no CleanRoom of this layout");
            } else if (cleaner->cleanItemId != station.cleanItemId) {
                problems_.Bad(field + "/cleanItemId", std::to_string(station.cleanItemId) +
                                                          " is not the item " +
                                                          std::to_string(cleaner->cleanItemId) +
                                                          " its CleanRoom hands out");
            }
            break;
        }
        case StationKind::CleanRoom:
            products = 0;
            if (station.cleanItemId <= 0) {
                problems_.Bad(field + "/cleanItemId", "the cleaning item it hands out is missing");
            }
            break;
        case StationKind::TakeAwayMachine: {
            products = 0;
            const LayoutStation* source = layout_.FindStation(station.sourceId);
            if (source == nullptr || (source->kind != StationKind::AutoCooker &&
                                      source->kind != StationKind::WaterManualMachine)) {
                problems_.Bad(field + "/sourceId", std::to_string(station.sourceId) +
                                                       " is no AutoCooker or WaterManualMachine");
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
        case StationKind::WelcomeGate:
        case StationKind::FlowerGarden:
        case StationKind::SouvenirStall:
        case StationKind::FloatStorage:
        case StationKind::TaxiMachine:
            break;
        case StationKind::Fireplace:
            BurnTimes(station, field);
            break;
        case StationKind::SouvenirRefillMachine: {
            products = 0;
            const LayoutStation* stocked = layout_.FindStation(station.sourceId);
            if (stocked == nullptr || (stocked->kind != StationKind::Fireplace &&
                                       stocked->kind != StationKind::SouvenirStall)) {
                problems_.Bad(field + "/sourceId", std::to_string(station.sourceId) +
                                                       " is no Fireplace or SouvenirStall");
            }
            if (!HandedOut(station.refillItemId)) {
                problems_.Bad(field + "/refillItemId",
                              std::to_string(station.refillItemId) +
                                  " is handed out by no CleanRoom of this layout");
            }
            break;
        }
        case StationKind::FlowerPotRoom:
        case StationKind::FlowerPotSpawn: {
            if (station.rottenItemId <= 0) {
                problems_.Bad(field + "/rottenItemId", "the wilted flower's item is missing");
            }
            if (station.kind == StationKind::FlowerPotRoom) {
                const LayoutStation* room = layout_.FindStation(station.sourceId);
                if (room == nullptr || room->kind != StationKind::RestRoom) {
                    problems_.Bad(field + "/sourceId",
                                  std::to_string(station.sourceId) + " is no room of this layout");
                }
            }
            break;
        }
    }
    QueuePlaces(station, field);
    const std::string kind(StationKindName(station.kind));
    if (station.itemIds.size() != products) {
        problems_.Bad(field + "/itemIds", kind + " hands out " + std::to_string(products) +
                                              " product(s), not " +
                                              std::to_string(station.itemIds.size()));
    }
    for (std::int32_t item : station.itemIds) {
        if (!IsProduct(item)) {
            problems_.Bad(field + "/itemIds", std::to_string(item) + " is no product of hotel " +
                                                  std::to_string(hotel_.id));
        }
    }
    if (station.inputIds.size() != inputs) {
        problems_.Bad(field + "/inputIds", kind + " takes " + std::to_string(inputs) +
                                               " input(s), not " +
                                               std::to_string(station.inputIds.size()));
    }
    for (std::int32_t input : station.inputIds) {
        if (input <= 0) {
            problems_.Bad(field + "/inputIds", std::to_string(input) + " is no item id");
        }
    }
}

}  // namespace velmora
