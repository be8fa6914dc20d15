// JSON reading and writing of GameData, kept apart from the record's logic. Each stored record's
// fields are declared once, in the tables below,
// in the order they are written: the same table reads, writes and range-checks the record, so a
// key cannot differ between the reader and the writer.
#include <limits>

#include "data/content_error.hpp"
#include "data/game_data.hpp"
#include "data/record_fields.hpp"
#include "engine/json/json_reader.hpp"

namespace velmora {

namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

const FieldTable<BoostState>& BoostFields() {
    static const FieldTable<BoostState> table = {
        Int32Field("id", &BoostState::id, 0, kIntMin, kIntMax),
        Int32Field("quantity", &BoostState::quantity, 0, 0, GameData::kMaxCount),
        BoolField("firstTime", &BoostState::firstTime, false),
    };
    return table;
}

const FieldTable<ItemState>& ItemFields() {
    static const FieldTable<ItemState> table = {
        Int32Field("id", &ItemState::id, 0, kIntMin, kIntMax),
        // An entry without a level is at the lowest one; the merge then raises it to the
        // catalogue's start level.
        Int32Field("level", &ItemState::level, GameData::kMinItemLevel, GameData::kMinItemLevel,
                   GameData::kMaxItemLevel),
        DoubleField("timeStamp", &ItemState::timeStamp, 0.0, 0.0, GameData::kMaxStamp),
    };
    return table;
}

const FieldTable<LevelState>& LevelFields() {
    static const FieldTable<LevelState> table = {
        Int32Field("chapterId", &LevelState::chapterId, 0, kIntMin, kIntMax),
        Int32Field("id", &LevelState::id, 0, kIntMin, kIntMax),
        Int32Field("level", &LevelState::level, 0, 0, 1),
    };
    return table;
}

const FieldTable<EventProgress>& EventFields() {
    static const FieldTable<EventProgress> table = {
        Int32Field("id", &EventProgress::id, 0, kIntMin, kIntMax),
        Int32Field("progress", &EventProgress::progress, 0, 0, GameData::kMaxCount),
        Int32Field("milestone", &EventProgress::milestone, 0, 0, GameData::kMaxCount),
        Int32ListField("rewardProgress", &EventProgress::rewardProgress),
        Int32Field("lifeTime", &EventProgress::lifeTime, 0, 0, GameData::kMaxCount),
        DoubleField("firstSpawn", &EventProgress::firstSpawn, 0.0, 0.0, GameData::kMaxStamp),
        BoolField("isDone", &EventProgress::isDone, false),
    };
    return table;
}

// A missing key reads as zero, false or an empty list: the defaults of a stored record, not those
// of a new save.
const FieldTable<GameData>& GameDataFields() {
    using G = GameData;
    static const FieldTable<GameData> table = {
        Int32Field("heart", &G::heart, 0, 0, G::kMaxHearts),
        Int32Field("unlimitedHeartDuration", &G::unlimitedHeartDuration, 0, 0, G::kMaxCount),
        Int32Field("coin", &G::coin, 0, 0, G::kMaxCount),
        Int32Field("gem", &G::gem, 0, 0, G::kMaxCount),
        Int32Field("lostCount", &G::lostCount, 0, 0, G::kMaxCount),
        DoubleField("heartTimeStamp", &G::heartTimeStamp, 0.0, 0.0, G::kMaxStamp),
        DoubleField("unlimitedHeartTimeStamp", &G::unlimitedHeartTimeStamp, 0.0, 0.0, G::kMaxStamp),
        DoubleField("firstDayTimeStamp", &G::firstDayTimeStamp, 0.0, 0.0, G::kMaxStamp),
        RecordsField("boosts", &G::boosts, BoostFields()),
        // The earlier layout's lists stay in the document, empty, so older builds still read it.
        RecordsField("machines", &G::machines, ItemFields(), /*writtenEmpty=*/true),
        RecordsField("ingredients", &G::ingredients, ItemFields(), /*writtenEmpty=*/true),
        RecordsField("rooms", &G::rooms, ItemFields(), /*writtenEmpty=*/true),
        RecordsField("items", &G::items, ItemFields()),
        RecordsField("levels", &G::levels, LevelFields()),
        Int32ListField("tutorialsData", &G::tutorialsData),
        Int32ListField("dayPlayed", &G::dayPlayed),
        RecordsField("eventProgresses", &G::eventProgresses, EventFields()),
        Int32ListField("skins", &G::skins),
    };
    return table;
}

}  // namespace

std::string GameData::ToJson() const {
    std::string text;
    // A finished game's record is some 85 KB; most of a field is its key, so this is generous.
    text.reserve(4096 + 48 * (items.size() + levels.size() + boosts.size()) +
                 160 * eventProgresses.size() +
                 12 * (tutorialsData.size() + dayPlayed.size() + skins.size()));
    WriteFields(text, *this, GameDataFields());
    return text;
}

GameData GameData::FromJson(std::string_view text, FieldRepairs& repairs,
                            const engine::json::ReadLimits& limits) {
    static const std::string kDocument = "data.dat";
    record_json::Document document;
    engine::json::ReadError error;
    if (!document.Parse(text, error, limits)) {
        throw ContentError(kDocument, "byte " + std::to_string(error.byte), error.message);
    }
    const record_json::Node root = document.root();
    if (!root.is_object()) {
        throw ContentError(kDocument, "/",
                           std::string("expected an object, found ") + root.type_name());
    }
    GameData data;
    ReadFields(root, data, GameDataFields(), FieldPath(), repairs);
    return data;
}

GameData GameData::FromJson(std::string_view text) {
    FieldRepairs repairs;
    GameData data = FromJson(text, repairs);
    repairs.Log("data.dat");
    return data;
}

void GameData::ClampToRanges(FieldRepairs& repairs) {
    MendFields(*this, GameDataFields(), "", repairs);
}

FieldRepairs GameData::OutOfRange() const {
    GameData copy = *this;
    FieldRepairs repairs;
    copy.ClampToRanges(repairs);
    return repairs;
}

}  // namespace velmora
