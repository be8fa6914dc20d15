/*
 * Converts the catalogue records to and from JSON text. Each Parse method goes through ParseWith,
 * which parses the root object, hands it to the matching Read function and puts the document's
 * name on any error thrown there. The Write methods mirror the readers key by key, so a field
 * added to one side has to be added to the other to survive a round trip.
 */
#include "data/catalogue_json.hpp"

#include <nlohmann/json.hpp>

#include "data/content_error.hpp"
#include "data/json_fields.hpp"

namespace velmora {

namespace {

using Json = JsonFields::Json;

// Reads the fields that rooms, ingredients and machines share; callers pass the derived record and
// then read its own fields. A missing key leaves the record's default in place.
void ReadItem(const Json& j, ItemData& item, const std::string& path) {
    JsonFields::Read(j, "hotelId", item.hotelId, path);
    JsonFields::Read(j, "id", item.id, path);
    JsonFields::Read(j, "level", item.level, path);
    JsonFields::Read(j, "unlock", item.unlock, path);
    JsonFields::Read(j, "name", item.name, path);
    JsonFields::Read(j, "upgradePrices", item.upgradePrices, path);
    JsonFields::Read(j, "upgradeGem", item.upgradeGem, path);
    JsonFields::Read(j, "upgradeDuration", item.upgradeDuration, path);
}

// Callers take this object first and add their own keys to it, which puts the shared keys ahead of
// the specific ones.
Json WriteItem(const ItemData& item) {
    Json j = Json::object();
    j["hotelId"] = item.hotelId;
    j["id"] = item.id;
    j["level"] = item.level;
    j["unlock"] = item.unlock;
    j["name"] = item.name;
    j["upgradePrices"] = item.upgradePrices;
    j["upgradeGem"] = item.upgradeGem;
    j["upgradeDuration"] = item.upgradeDuration;
    return j;
}

HotelData ReadHotel(const Json& j) {
    HotelData hotel;
    // The empty path stands for the document's root. ReadObjects hands each array element its own
    // path, which is how an error can point to a place such as "/rooms/2/id".
    const std::string path;
    JsonFields::Read(j, "id", hotel.id, path);
    JsonFields::Read(j, "requirement", hotel.requirement, path);
    JsonFields::Read(j, "hotelName", hotel.hotelName, path);
    JsonFields::Read(j, "sceneName", hotel.sceneName, path);
    JsonFields::Read(j, "upgradeRecommends", hotel.upgradeRecommends, path);
    JsonFields::ReadObjects(j, "rooms", path, [&](const Json& e, const std::string& p) {
        // A new record for each element means that a key missing here gets the default, not the
        // value of the previous room.
        RoomData room;
        ReadItem(e, room, p);
        JsonFields::Read(e, "checkInRewards", room.checkInRewards, p);
        JsonFields::Read(e, "checkoutReward", room.checkoutReward, p);
        JsonFields::Read(e, "ordersWaitTime", room.ordersWaitTime, p);
        hotel.rooms.push_back(std::move(room));
    });
    JsonFields::ReadObjects(j, "ingredients", path, [&](const Json& e, const std::string& p) {
        IngredientData ingredient;
        ReadItem(e, ingredient, p);
        JsonFields::Read(e, "golds", ingredient.golds, p);
        hotel.ingredients.push_back(std::move(ingredient));
    });
    JsonFields::ReadObjects(j, "machines", path, [&](const Json& e, const std::string& p) {
        MachineData machine;
        ReadItem(e, machine, p);
        JsonFields::Read(e, "workTimes", machine.workTimes, p);
        JsonFields::Read(e, "count", machine.count, p);
        JsonFields::Read(e, "activeTimes", machine.activeTimes, p);
        hotel.machines.push_back(std::move(machine));
    });
    return hotel;
}

// Reads one level. Customers and order groups are appended in document order, and ContentValidator
// names them by that index in its messages.
LevelData ReadLevel(const Json& j) {
    LevelData level;
    const std::string path;
    JsonFields::Read(j, "chapter", level.chapter, path);
    JsonFields::Read(j, "id", level.id, path);
    JsonFields::Read(j, "difficulty", level.difficulty, path);
    JsonFields::Read(j, "limitTime", level.limitTime, path);
    JsonFields::Read(j, "objectiveId", level.objectiveId, path);
    JsonFields::Read(j, "objective", level.objective, path);
    JsonFields::Read(j, "maxQueueCount", level.maxQueueCount, path);
    JsonFields::Read(j, "suffix", level.suffix, path);
    JsonFields::Read(j, "conditions", level.conditions, path);
    JsonFields::ReadObjects(j, "customers", path, [&](const Json& e, const std::string& p) {
        CustomerData customer;
        JsonFields::Read(e, "appearDelay", customer.appearDelay, p);
        JsonFields::Read(e, "roomId", customer.roomId, p);
        JsonFields::Read(e, "preOrder", customer.preOrder, p);
        JsonFields::Read(e, "totalOrder", customer.totalOrder, p);
        JsonFields::Read(e, "postOrder", customer.postOrder, p);
        JsonFields::Read(e, "preCheckIn", customer.preCheckIn, p);
        JsonFields::Read(e, "preCheckOut", customer.preCheckOut, p);
        level.customers.push_back(customer);
    });
    JsonFields::Read(j, "orderInterval", level.orderInterval, path);
    JsonFields::ReadObjects(j, "orders", path, [&](const Json& e, const std::string& p) {
        OrderData order;
        // Each group is an object holding an "orderIds" array, not a bare array, so errors inside
        // it carry the group's path.
        JsonFields::Read(e, "orderIds", order.orderIds, p);
        level.orders.push_back(std::move(order));
    });
    return level;
}

BoostWrap ReadBoosts(const Json& j) {
    BoostWrap wrap;
    JsonFields::ReadObjects(j, "boosts", "", [&](const Json& e, const std::string& p) {
        BoostData boost;
        // The id passes through an integer because the document holds a number and the field is an
        // enum. It starts from the record's default, so a missing key leaves Gem. The cast accepts
        // numbers that match no enumerator; CheckBoosts in ContentValidator reports those.
        std::int32_t id = static_cast<std::int32_t>(boost.id);
        JsonFields::Read(e, "id", id, p);
        boost.id = static_cast<BoostType>(id);
        JsonFields::Read(e, "unlock", boost.unlock, p);
        JsonFields::Read(e, "name", boost.name, p);
        wrap.boosts.push_back(std::move(boost));
    });
    return wrap;
}

// Shared frame of the three Parse methods. Malformed text is reported by ParseObject, which is
// given the document's name and so stays outside the try; only the reader's errors need the name
// added.
template <class Record, class Reader>
Record ParseWith(std::string_view text, const std::string& document, Reader reader) {
    Json root = JsonFields::ParseObject(text, document);
    try {
        return reader(root);
    } catch (const ContentError& error) {
        // Readers know the position of a bad field but not the document. InDocument keeps position
        // and detail and replaces the name.
        throw error.InDocument(document);
    }
}

}  // namespace

// `document` only labels errors; nothing is opened under that name.
HotelData CatalogueJson::ParseHotel(std::string_view text, const std::string& document) {
    return ParseWith<HotelData>(text, document, ReadHotel);
}

LevelData CatalogueJson::ParseLevel(std::string_view text, const std::string& document) {
    return ParseWith<LevelData>(text, document, ReadLevel);
}

BoostWrap CatalogueJson::ParseBoosts(std::string_view text, const std::string& document) {
    return ParseWith<BoostWrap>(text, document, ReadBoosts);
}

// Every key is written, including those whose value equals the default, so the text does not
// depend on the defaults of whoever reads it. The keys follow the order in which ReadHotel reads
// them.
std::string CatalogueJson::Write(const HotelData& hotel) {
    Json j = Json::object();
    j["id"] = hotel.id;
    j["requirement"] = hotel.requirement;
    j["hotelName"] = hotel.hotelName;
    j["sceneName"] = hotel.sceneName;
    j["upgradeRecommends"] = hotel.upgradeRecommends;
    Json rooms = Json::array();
    // Room fields beyond the shared ones must match the "rooms" callback in ReadHotel; the
    // ingredient and machine loops below pair with their callbacks in the same way.
    for (const auto& room : hotel.rooms) {
        Json r = WriteItem(room);
        r["checkInRewards"] = room.checkInRewards;
        r["checkoutReward"] = room.checkoutReward;
        r["ordersWaitTime"] = room.ordersWaitTime;
        rooms.push_back(std::move(r));
    }
    // The array is moved in once it is full, which avoids copying it; `rooms` is not used
    // afterwards.
    j["rooms"] = std::move(rooms);
    Json ingredients = Json::array();
    for (const auto& ingredient : hotel.ingredients) {
        Json r = WriteItem(ingredient);
        r["golds"] = ingredient.golds;
        ingredients.push_back(std::move(r));
    }
    j["ingredients"] = std::move(ingredients);
    Json machines = Json::array();
    for (const auto& machine : hotel.machines) {
        Json r = WriteItem(machine);
        r["workTimes"] = machine.workTimes;
        r["count"] = machine.count;
        r["activeTimes"] = machine.activeTimes;
        machines.push_back(std::move(r));
    }
    j["machines"] = std::move(machines);
    // Without an indent argument dump gives compact text on one line. It throws if a string is not
    // valid UTF-8.
    return j.dump();
}

// Counterpart of ReadLevel. Customers and orders are rebuilt as arrays of objects, the shape
// ReadObjects expects.
std::string CatalogueJson::Write(const LevelData& level) {
    Json j = Json::object();
    j["chapter"] = level.chapter;
    j["id"] = level.id;
    j["difficulty"] = level.difficulty;
    j["limitTime"] = level.limitTime;
    j["objectiveId"] = level.objectiveId;
    j["objective"] = level.objective;
    j["maxQueueCount"] = level.maxQueueCount;
    j["suffix"] = level.suffix;
    j["conditions"] = level.conditions;
    Json customers = Json::array();
    for (const auto& c : level.customers) {
        Json r = Json::object();
        r["appearDelay"] = c.appearDelay;
        r["roomId"] = c.roomId;
        r["preOrder"] = c.preOrder;
        r["totalOrder"] = c.totalOrder;
        r["postOrder"] = c.postOrder;
        r["preCheckIn"] = c.preCheckIn;
        r["preCheckOut"] = c.preCheckOut;
        customers.push_back(std::move(r));
    }
    j["customers"] = std::move(customers);
    // Set between the two arrays to keep the record's declared order.
    j["orderInterval"] = level.orderInterval;
    Json orders = Json::array();
    for (const auto& order : level.orders) {
        Json r = Json::object();
        // A group without items is still written, as an object with an empty list, so the indices
        // of later groups do not shift.
        r["orderIds"] = order.orderIds;
        orders.push_back(std::move(r));
    }
    j["orders"] = std::move(orders);
    return j.dump();
}

std::string CatalogueJson::Write(const BoostWrap& wrap) {
    Json boosts = Json::array();
    for (const auto& boost : wrap.boosts) {
        Json r = Json::object();
        // The enum is written as its number, which reverses the cast in ReadBoosts: MoveSpeed
        // becomes 1000000.
        r["id"] = static_cast<std::int32_t>(boost.id);
        r["unlock"] = boost.unlock;
        r["name"] = boost.name;
        boosts.push_back(std::move(r));
    }
    Json j = Json::object();
    j["boosts"] = std::move(boosts);
    return j.dump();
}

}  // namespace velmora
