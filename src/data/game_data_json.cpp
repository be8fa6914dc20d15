// JSON reading and writing of GameData, kept apart from the record's logic because the JSON
// library is slow to compile.
#include <nlohmann/json.hpp>

#include "data/content_error.hpp"
#include "data/game_data.hpp"
#include "data/json_fields.hpp"

namespace velmora {

namespace {

using Json = JsonFields::Json;

Json WriteItems(const std::vector<ItemState>& states) {
    Json list = Json::array();
    for (const ItemState& s : states) {
        Json j = Json::object();
        j["id"] = s.id;
        j["level"] = s.level;
        j["timeStamp"] = s.timeStamp;
        list.push_back(std::move(j));
    }
    return list;
}

void ReadItems(const Json& root, const char* key, std::vector<ItemState>& out) {
    JsonFields::ReadObjects(root, key, "", [&](const Json& e, const std::string& p) {
        ItemState s;
        JsonFields::Read(e, "id", s.id, p);
        JsonFields::Read(e, "level", s.level, p);
        JsonFields::Read(e, "timeStamp", s.timeStamp, p);
        out.push_back(s);
    });
}

}  // namespace

std::string GameData::ToJson() const {
    Json j = Json::object();
    j["heart"] = heart;
    j["unlimitedHeartDuration"] = unlimitedHeartDuration;
    j["coin"] = coin;
    j["gem"] = gem;
    j["lostCount"] = lostCount;
    j["heartTimeStamp"] = heartTimeStamp;
    j["unlimitedHeartTimeStamp"] = unlimitedHeartTimeStamp;
    j["firstDayTimeStamp"] = firstDayTimeStamp;
    Json boostList = Json::array();
    for (const BoostState& s : boosts) {
        Json b = Json::object();
        b["id"] = s.id;
        b["quantity"] = s.quantity;
        b["firstTime"] = s.firstTime;
        boostList.push_back(std::move(b));
    }
    j["boosts"] = std::move(boostList);
    // The earlier layout's lists stay in the document, empty, so older builds still read it.
    j["machines"] = Json::array();
    j["ingredients"] = Json::array();
    j["rooms"] = Json::array();
    j["items"] = WriteItems(items);
    Json levelList = Json::array();
    for (const LevelState& s : levels) {
        Json l = Json::object();
        l["chapterId"] = s.chapterId;
        l["id"] = s.id;
        l["level"] = s.level;
        levelList.push_back(std::move(l));
    }
    j["levels"] = std::move(levelList);
    j["tutorialsData"] = tutorialsData;
    j["dayPlayed"] = dayPlayed;
    Json events = Json::array();
    for (const EventProgress& e : eventProgresses) {
        Json ev = Json::object();
        ev["id"] = e.id;
        ev["progress"] = e.progress;
        ev["milestone"] = e.milestone;
        ev["rewardProgress"] = e.rewardProgress;
        ev["lifeTime"] = e.lifeTime;
        ev["firstSpawn"] = e.firstSpawn;
        ev["isDone"] = e.isDone;
        events.push_back(std::move(ev));
    }
    j["eventProgresses"] = std::move(events);
    j["skins"] = skins;
    return j.dump();
}

GameData GameData::FromJson(std::string_view text) {
    static const std::string kDocument = "data.dat";
    const Json root = JsonFields::ParseObject(text, kDocument);
    GameData data;
    try {
        const std::string p;
        JsonFields::Read(root, "heart", data.heart, p);
        JsonFields::Read(root, "unlimitedHeartDuration", data.unlimitedHeartDuration, p);
        JsonFields::Read(root, "coin", data.coin, p);
        JsonFields::Read(root, "gem", data.gem, p);
        JsonFields::Read(root, "lostCount", data.lostCount, p);
        JsonFields::Read(root, "heartTimeStamp", data.heartTimeStamp, p);
        JsonFields::Read(root, "unlimitedHeartTimeStamp", data.unlimitedHeartTimeStamp, p);
        JsonFields::Read(root, "firstDayTimeStamp", data.firstDayTimeStamp, p);
        JsonFields::ReadObjects(root, "boosts", p, [&](const Json& e, const std::string& ep) {
            BoostState s;
            JsonFields::Read(e, "id", s.id, ep);
            JsonFields::Read(e, "quantity", s.quantity, ep);
            JsonFields::Read(e, "firstTime", s.firstTime, ep);
            data.boosts.push_back(s);
        });
        ReadItems(root, "machines", data.machines);
        ReadItems(root, "ingredients", data.ingredients);
        ReadItems(root, "rooms", data.rooms);
        ReadItems(root, "items", data.items);
        JsonFields::ReadObjects(root, "levels", p, [&](const Json& e, const std::string& ep) {
            LevelState s;
            JsonFields::Read(e, "chapterId", s.chapterId, ep);
            JsonFields::Read(e, "id", s.id, ep);
            JsonFields::Read(e, "level", s.level, ep);
            data.levels.push_back(s);
        });
        JsonFields::Read(root, "tutorialsData", data.tutorialsData, p);
        JsonFields::Read(root, "dayPlayed", data.dayPlayed, p);
        JsonFields::ReadObjects(root, "eventProgresses", p,
                                [&](const Json& e, const std::string& ep) {
                                    EventProgress s;
                                    JsonFields::Read(e, "id", s.id, ep);
                                    JsonFields::Read(e, "progress", s.progress, ep);
                                    JsonFields::Read(e, "milestone", s.milestone, ep);
                                    JsonFields::Read(e, "rewardProgress", s.rewardProgress, ep);
                                    JsonFields::Read(e, "lifeTime", s.lifeTime, ep);
                                    JsonFields::Read(e, "firstSpawn", s.firstSpawn, ep);
                                    JsonFields::Read(e, "isDone", s.isDone, ep);
                                    data.eventProgresses.push_back(std::move(s));
                                });
        JsonFields::Read(root, "skins", data.skins, p);
    } catch (const ContentError& error) {
        throw error.InDocument(kDocument);
    }
    return data;
}

}  // namespace velmora
