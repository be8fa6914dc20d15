/*
 * Checks a content folder and gathers every problem found into a list instead of stopping at the
 * first. Validate runs a Checker, which first parses hotels, levels and boosts into memory and
 * then compares them with one another. The passes share state: the parsed records feed the
 * cross-checks, the item ids collected from the hotels feed the game event check, and the set of
 * documents already handled tells the final sweep what to skip.
 */
#include "data/content_validator.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/boost_type.hpp"
#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "data/tuning_json.hpp"
#include "data/upgrade_recommend.hpp"
#include "engine/assets/text_assets.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/storage/file_io.hpp"

namespace velmora {

namespace {

constexpr int kMaxItemLevel = 5;  // the save keeps item levels within 1..5
constexpr int kClassCount = 3;    // classes 0..2 come from progress

// Joins its arguments into one string through a stream, so numbers and strings can be mixed freely
// in a message.
template <class... Args>
std::string Text(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

// Meant for a single Run: the members only accumulate, so a second Run would add the same hotels
// again and report them as duplicates.
class Checker {
public:
    explicit Checker(const engine::TextAssets& assets) : assets_(assets) {}

    std::vector<ContentProblem> problems;
    // Counts documents that were attempted, including those that then fail to parse.
    int documents = 0;

    void Report(const std::string& document, std::string message) {
        problems.push_back({document, std::move(message)});
    }

    // The order matters. The three Read passes fill the records that the checks use, CheckItems
    // collects the item ids that CheckGameEvents needs, and CheckEveryJsonParses comes last
    // because it skips whatever the earlier passes have handled.
    void Run() {
        ReadHotels();
        ReadLevels();
        ReadBoosts();
        CheckItems();
        CheckLevels();
        CheckRecommendations();
        CheckBoosts();
        CheckPassHelper();
        CheckPlayerClassify();
        CheckGameEvents();
        CheckEveryJsonParses();
    }

private:
    // Keeps the path beside the parsed data, so a problem found in a later pass can still name its
    // document.
    struct Hotel {
        std::string document;
        HotelData data;
    };
    struct Level {
        std::string document;
        LevelData data;
    };

    // Runs `parse`, which stores its own result, and turns a ContentError into a reported problem.
    // Other exceptions pass through. The return value tells callers whether the result may be
    // used.
    template <class Parse>
    bool ParseInto(const engine::TextAsset& asset, Parse parse) {
        ++documents;
        // Marked before parsing, so a broken document is reported here and not a second time by
        // the final sweep.
        parsed_.insert(asset.path);
        try {
            parse(asset);
            return true;
        } catch (const ContentError& error) {
            Report(asset.path,
                   Text(error.position().empty() ? "" : error.position() + ": ", error.detail()));
            return false;
        }
    }

    // A hotel that fails to parse is missing from hotels_, so its levels are later reported as
    // naming no hotel as well. Fixing the first problem removes those that follow from it.
    void ReadHotels() {
        auto assets = assets_.LoadAll("HotelsData");
        if (assets.empty()) {
            Report("HotelsData", "no hotel documents");
        }
        for (const auto& asset : assets) {
            ParseInto(asset, [&](const engine::TextAsset& a) {
                hotels_.push_back({a.path, CatalogueJson::ParseHotel(a.text, a.path)});
            });
        }
        std::map<int, std::string> seen;
        for (const Hotel& hotel : hotels_) {
            // emplace keeps the first owner. If two documents use id 3, the later one gets the
            // report and the message names the earlier one.
            auto [it, inserted] = seen.emplace(hotel.data.id, hotel.document);
            if (!inserted) {
                Report(hotel.document,
                       Text("hotel id ", hotel.data.id, " is also used by ", it->second));
            }
            if (hotel.data.id < 1) {
                Report(hotel.document,
                       Text("hotel id ", hotel.data.id, " is not a hotel number from 1"));
            }
            if (hotel.data.sceneName.empty()) {
                Report(hotel.document, "sceneName is empty");
            }
        }
    }

    // Only parses; ids and contents wait for CheckLevels, which needs all levels at once.
    void ReadLevels() {
        auto assets = assets_.LoadAll("LevelsData");
        if (assets.empty()) {
            Report("LevelsData", "no level documents");
        }
        for (const auto& asset : assets) {
            ParseInto(asset, [&](const engine::TextAsset& a) {
                levels_.push_back({a.path, CatalogueJson::ParseLevel(a.text, a.path)});
            });
        }
    }

    // A missing or unreadable document leaves boosts_ empty, so CheckBoosts then adds nothing to
    // the problem reported here.
    void ReadBoosts() {
        auto asset = assets_.Load("boost_data");
        if (!asset) {
            Report("boost_data", "the document is missing");
            return;
        }
        ParseInto(*asset, [&](const engine::TextAsset& a) {
            boosts_ = CatalogueJson::ParseBoosts(a.text, a.path);
        });
    }

    // Returns the first hotel with the id, or null. The pointer goes into hotels_, which no longer
    // grows once ReadHotels is done.
    const Hotel* FindHotel(int id) const {
        auto it = std::find_if(hotels_.begin(), hotels_.end(),
                               [id](const Hotel& h) { return h.data.id == id; });
        return it == hotels_.end() ? nullptr : &*it;
    }

    bool HasLevel(int chapter, int id) const {
        return std::any_of(levels_.begin(), levels_.end(), [&](const Level& l) {
            return l.data.chapter == chapter && l.data.id == id;
        });
    }

    // A per-level list needs at least one entry for each level up to the item's maximum. With a
    // maximum of 3, two prices are reported and four are accepted.
    template <class T>
    void CheckLength(const std::string& document, const ItemData& item, const char* field,
                     const std::vector<T>& values) {
        if (static_cast<int>(values.size()) < item.MaxLevel()) {
            Report(document,
                   Text("item ", item.id, " (", item.name, "): ", field, " has ", values.size(),
                        " entries, fewer than its maximum level ", item.MaxLevel()));
        }
    }

    void CheckItemCommon(const std::string& document, const ItemData& item) {
        // itemOwner_ spans all hotels, so an item id must be unique across the whole catalogue and
        // not just within its hotel.
        auto [it, inserted] = itemOwner_.emplace(item.id, document);
        if (!inserted) {
            Report(document,
                   Text("item id ", item.id, " (", item.name, ") is also used in ", it->second));
        }
        const int maxLevel = item.MaxLevel();
        if (maxLevel < 1 || maxLevel > kMaxItemLevel) {
            Report(document, Text("item ", item.id, " (", item.name,
                                  "): upgradeDuration gives a maximum level of ", maxLevel,
                                  ", outside 1..", kMaxItemLevel));
        }
        // The upper bound is never below 1, so an item whose maximum comes out as 0 but starts at
        // level 1 is reported once, for the maximum, and not again for its start level.
        if (item.level < 1 || item.level > std::max(1, maxLevel)) {
            Report(document, Text("item ", item.id, " (", item.name, "): start level ", item.level,
                                  " is outside 1..", maxLevel));
        }
        CheckLength(document, item, "upgradePrices", item.upgradePrices);
        CheckLength(document, item, "upgradeGem", item.upgradeGem);
    }

    // Besides checking, this pass fills itemOwner_ through CheckItemCommon. Each kind of item then
    // has its own per-level lists measured against the same maximum.
    void CheckItems() {
        for (const Hotel& hotel : hotels_) {
            const std::string& doc = hotel.document;
            for (const RoomData& room : hotel.data.rooms) {
                CheckItemCommon(doc, room);
                CheckLength(doc, room, "checkInRewards", room.checkInRewards);
                CheckLength(doc, room, "checkoutReward", room.checkoutReward);
                CheckLength(doc, room, "ordersWaitTime", room.ordersWaitTime);
            }
            for (const IngredientData& ingredient : hotel.data.ingredients) {
                CheckItemCommon(doc, ingredient);
                CheckLength(doc, ingredient, "golds", ingredient.golds);
            }
            for (const MachineData& machine : hotel.data.machines) {
                CheckItemCommon(doc, machine);
                CheckLength(doc, machine, "workTimes", machine.workTimes);
                CheckLength(doc, machine, "count", machine.count);
                CheckLength(doc, machine, "activeTimes", machine.activeTimes);
                if (machine.unlock < 1) {
                    Report(doc, Text("machine ", machine.id, " (", machine.name, "): unlock ",
                                     machine.unlock, " is not a level number"));
                }
            }
        }
    }

    // Works in two passes: the first checks each level by itself and collects the ids per hotel,
    // the second checks that each hotel's ids form an unbroken series.
    void CheckLevels() {
        std::map<std::pair<int, int>, std::string> seen;
        // A set sorts the ids and drops repeats, so a level defined twice does not raise the count
        // used below.
        std::map<int, std::set<int>> idsByHotel;
        for (const Level& level : levels_) {
            const LevelData& l = level.data;
            auto [it, inserted] = seen.emplace(std::make_pair(l.chapter, l.id), level.document);
            if (!inserted) {
                Report(level.document,
                       Text("level ", l.chapter, "_", l.id, " is also defined by ", it->second));
            }
            idsByHotel[l.chapter].insert(l.id);
            // May be null. That is reported once, and the checks further down that need the hotel
            // are skipped, while those on the level's own fields still run.
            const Hotel* hotel = FindHotel(l.chapter);
            if (!hotel) {
                Report(level.document, Text("chapter ", l.chapter, " names no hotel"));
            }
            if (l.limitTime <= 0) {
                Report(level.document, Text("limitTime ", l.limitTime, " is not positive"));
            }
            if (l.objectiveId < 0 || l.objectiveId > 3) {
                Report(level.document, Text("objectiveId ", l.objectiveId, " is not 0..3"));
            }
            for (int condition : l.conditions) {
                if (condition < 0 || condition > 2) {
                    Report(level.document, Text("condition ", condition, " is not 0..2"));
                }
            }
            if (l.maxQueueCount < 1) {
                Report(level.document, Text("maxQueueCount ", l.maxQueueCount, " is not positive"));
            }
            if (l.customers.empty()) {
                Report(level.document, "the level has no customers");
            }
            // With no hotel the condition fails at once, as there is no product list to compare
            // with.
            for (std::size_t g = 0; hotel && g < l.orders.size(); ++g) {
                for (int itemId : l.orders[g].orderIds) {
                    const auto& products = hotel->data.ingredients;
                    // Orders may ask only for ingredients of the level's own hotel; the id of a
                    // room, a machine or another hotel's product is reported.
                    if (std::none_of(
                            products.begin(), products.end(),
                            [itemId](const IngredientData& p) { return p.id == itemId; })) {
                        Report(level.document,
                               Text("order group ", g, " asks for item ", itemId,
                                    ", which is not a product of hotel ", l.chapter));
                    }
                }
            }
            for (std::size_t i = 0; i < l.customers.size(); ++i) {
                const int roomId = l.customers[i].roomId;
                const bool known =
                    hotel && std::any_of(hotel->data.rooms.begin(), hotel->data.rooms.end(),
                                         [roomId](const RoomData& r) { return r.id == roomId; });
                // Tests `hotel` again because `known` is also false when the hotel is missing, and
                // that has been reported already.
                if (hotel && !known) {
                    Report(level.document, Text("customer ", i, " wants room ", roomId,
                                                ", which hotel ", l.chapter, " does not have"));
                }
            }
        }
        for (const Hotel& hotel : hotels_) {
            // For a hotel without levels the lookup creates an empty set, which gives the count of
            // 0 handled next.
            const std::set<int>& ids = idsByHotel[hotel.data.id];
            const int count = static_cast<int>(ids.size());
            if (count == 0) {
                Report(hotel.document, Text("hotel ", hotel.data.id, " has no levels"));
                continue;
            }
            // The ids are distinct and sorted, so a first of 1 and a last equal to the count leave
            // no room for a gap. For 1, 2, 4 the count is 3 but the last is 4, which is reported;
            // so is 0, 1, 2 because of its first.
            if (*ids.begin() != 1 || *ids.rbegin() != count) {
                std::string listed;
                for (int id : ids) {
                    listed += (listed.empty() ? "" : ",") + std::to_string(id);
                }
                Report(hotel.document,
                       Text("levels of hotel ", hotel.data.id, " are not numbered 1..", count,
                            " without gaps (found ", listed, ")"));
            }
            // Applies only when a hotel with the next id exists. A requirement of 12 with 10
            // levels is reported for a hotel that has a successor and accepted for the last one.
            if (hotel.data.requirement > count && FindHotel(hotel.data.id + 1)) {
                Report(hotel.document,
                       Text("requirement ", hotel.data.requirement, " exceeds the hotel's ", count,
                            " levels, so the next hotel never opens"));
            }
        }
    }

    void CheckRecommendations() {
        for (const Hotel& hotel : hotels_) {
            std::vector<std::string> malformed;
            // ParseList returns the entries it could read and puts the rejected ones into
            // `malformed`, so one bad entry does not hide the others.
            auto entries = UpgradeRecommend::ParseList(hotel.data.upgradeRecommends, &malformed);
            for (const std::string& bad : malformed) {
                Report(hotel.document,
                       Text("upgradeRecommends entry \"", bad, "\" is not level_item_level"));
            }
            for (const UpgradeRecommend& entry : entries) {
                const ItemData* item = FindItem(hotel.data, entry.itemId);
                // The null test has to come first, because the range test in the other branch
                // reads the item's maximum level.
                if (!item) {
                    Report(hotel.document, Text("upgradeRecommends names item ", entry.itemId,
                                                ", which this hotel does not have"));
                } else if (entry.recommendLevel < 1 || entry.recommendLevel > item->MaxLevel()) {
                    Report(hotel.document,
                           Text("upgradeRecommends asks level ", entry.recommendLevel, " of item ",
                                entry.itemId, ", outside 1..", item->MaxLevel()));
                }
                // Tested apart from the item, so one entry can be reported both for its item and
                // for its level.
                if (!HasLevel(hotel.data.id, entry.level)) {
                    Report(hotel.document,
                           Text("upgradeRecommends names level ", entry.level, " of hotel ",
                                hotel.data.id, ", which does not exist"));
                }
            }
        }
    }

    // Looks through rooms, ingredients and machines in that order and returns the first match as
    // its common base, or null. The pointer is valid only as long as `hotel` is.
    static const ItemData* FindItem(const HotelData& hotel, int id) {
        for (const auto& r : hotel.rooms) {
            if (r.id == id)
                return &r;
        }
        for (const auto& i : hotel.ingredients) {
            if (i.id == id)
                return &i;
        }
        for (const auto& m : hotel.machines) {
            if (m.id == id)
                return &m;
        }
        return nullptr;
    }

    void CheckBoosts() {
        std::set<int> seen;
        for (const BoostData& boost : boosts_.boosts) {
            const int id = static_cast<int>(boost.id);
            // Rejects the currencies Gem, Heart and Coin as well as numbers without an enumerator.
            // An entry with no id is caught here too, since it keeps the default Gem.
            if (!IsOwnableBoost(boost.id)) {
                Report("boost_data", Text("boost id ", id, " is not a boost kind"));
            }
            if (!seen.insert(id).second) {
                Report("boost_data", Text("boost id ", id, " is listed twice"));
            }
            int hotel = 0;
            int level = 0;
            char extra = 0;
            std::istringstream in(boost.unlock);
            char separator = 0;
            // The last read must fail: if another character can be read after the level, there is
            // trailing text. "2_13" passes, while "2_13x" and "2-13" are reported.
            if (!(in >> hotel >> separator >> level) || separator != '_' || (in >> extra)) {
                Report("boost_data",
                       Text("boost ", id, ": unlock \"", boost.unlock, "\" is not hotel_level"));
            } else if (!HasLevel(hotel, level)) {
                Report("boost_data", Text("boost ", id, ": unlock names level ", level,
                                          " of hotel ", hotel, ", which does not exist"));
            }
        }
    }

    // Checks the table only if it is there and parses; ParseInto has already reported a parse
    // failure, so that case returns without a further message.
    void CheckPassHelper() {
        auto asset = assets_.Load("guarantee_pass_data");
        if (!asset) {
            Report("guarantee_pass_data", "the document is missing");
            return;
        }
        PassHelper table;
        if (!ParseInto(*asset, [&](const engine::TextAsset& a) {
                table = TuningJson::ParsePassHelper(a.text, a.path);
            })) {
            return;
        }
        if (table.passHelpers.empty()) {
            Report(asset->path, "passHelpers is empty: losses from 0 upward must be covered");
        }
        for (std::size_t i = 0; i < table.passHelpers.size(); ++i) {
            const HelperData& h = table.passHelpers[i];
            // Every id must equal its index. With ids 0, 2 the entry at index 1 is reported
            // because it has id 2.
            if (h.id != static_cast<int>(i)) {
                Report(asset->path,
                       Text("entry ", i, " has id ", h.id, "; ids must run 0, 1, 2 ... in order"));
            }
            // The upper limit is exclusive: 99 is accepted and 100 is reported.
            if (h.workTimeMult < 0 || h.workTimeMult >= 100) {
                Report(asset->path,
                       Text("entry ", i, ": workTimeMult ", h.workTimeMult, " is outside 0..99"));
            }
            if (h.speedMult < 0 || h.maxQueue < 0 || h.orderIntervalPlus < 0 ||
                h.greenTimePlus < 0) {
                Report(asset->path, Text("entry ", i, " has a negative value"));
            }
        }
    }

    void CheckPlayerClassify() {
        auto asset = assets_.Load("player_classify_data");
        if (!asset) {
            Report("player_classify_data", "the document is missing");
            return;
        }
        PlayerClassifyData data;
        if (!ParseInto(*asset, [&](const engine::TextAsset& a) {
                data = TuningJson::ParsePlayerClassify(a.text, a.path);
            })) {
            return;
        }
        const auto& t = data.levelThresholds;
        // The size test comes first and shields the indexing after it. Equal thresholds are
        // accepted, as only a second value below the first is reported.
        if (t.size() < 2 || t[0] < 0 || t[1] < t[0]) {
            Report(asset->path, "levelThresholds must hold two ascending non-negative numbers");
        }
        // One entry is needed for each class 0..2; further entries are accepted, and the loop
        // below checks them as well.
        if (static_cast<int>(data.adsSettingsCollection.size()) < kClassCount) {
            Report(asset->path,
                   Text("adsSettingsCollection has ", data.adsSettingsCollection.size(),
                        " entries, fewer than the ", kClassCount, " player classes"));
        }
        if (static_cast<int>(data.adsFullConditions.size()) < kClassCount) {
            Report(asset->path, Text("adsFullConditions has ", data.adsFullConditions.size(),
                                     " entries, fewer than the ", kClassCount, " player classes"));
        }
        for (std::size_t c = 0; c < data.adsSettingsCollection.size(); ++c) {
            // A new set for each class, so a placement may appear once in every class but not
            // twice in one.
            std::set<std::string> names;
            for (const AdsSetting& s : data.adsSettingsCollection[c].adsSettings) {
                if (!names.insert(s.adsName).second) {
                    Report(asset->path,
                           Text("class ", c, ": placement \"", s.adsName, "\" is listed twice"));
                }
                if (s.adsQuota < 0 || s.adsCooldown < 0) {
                    Report(asset->path, Text("class ", c, ": placement \"", s.adsName,
                                             "\" has a negative value"));
                }
            }
        }
    }

    // Tutorial events keep their plain id in the save's tutorialsData, beside the markers the
    // screens store there: an event id equal to one of them would read as already completed.
    void CheckGameEvents() {
        // Relies on hotels_ and itemOwner_, so it has to run after ReadHotels and CheckItems.
        auto asset = assets_.Load("game_events");
        if (!asset) {
            return;  // no authored events
        }
        // Counted and marked by hand because this parser signals failure through its return value,
        // not through the ContentError that ParseInto catches.
        ++documents;
        parsed_.insert(asset->path);
        nlohmann::ordered_json events;
        engine::json::ReadError error;
        if (!engine::json::Parse(asset->text, events, error) || !events.is_array()) {
            Report(asset->path, "not an array of events");
            return;
        }
        // Maps each id taken by a marker to a description for the message. The wide type matches
        // the event ids and keeps the sum of item id and level below from overflowing.
        std::map<long long, std::string> markers = {{7, "the second-chance marker"},
                                                    {300001, "the unlock-notice marker"},
                                                    {300002, "the start-tutorial marker"},
                                                    {300300, "the dress-room marker"}};
        // Covers the ids of the five ownable boosts, MoveSpeed to Candy; a new ownable kind in
        // BoostType would need this range extended.
        for (int id = 1000000; id <= 5000000; id += 1000000) {
            markers.emplace(id, Text("the marker of boost ", id));
        }
        for (const Hotel& hotel : hotels_) {
            // emplace leaves an existing entry alone, so a hotel with id 7 keeps the second-chance
            // text. A collision is found either way, and only the wording depends on which came
            // first.
            markers.emplace(hotel.data.id, Text("the first-visit marker of hotel ", hotel.data.id));
        }
        for (const auto& [item, owner] : itemOwner_) {
            // Reserves all five levels whatever the item's own maximum: item 2000 takes the ids
            // 2001 to 2005.
            for (int level = 1; level <= kMaxItemLevel; ++level) {
                markers.emplace(static_cast<long long>(item) + level,
                                Text("the upgrade marker of item ", item, " at level ", level));
            }
        }
        std::set<long long> seen;
        for (const auto& event : events) {
            // The order protects the lookups: only an object can contain a key, and the value is
            // read only if the key exists. An id such as 1.5 or "3" counts as not an integer.
            if (!event.is_object() || !event.contains("id") || !event["id"].is_number_integer()) {
                Report(asset->path, "an event without an integer id");
                continue;
            }
            const long long id = event["id"].get<long long>();
            // Both tests run for every event, so an id that is repeated and also collides gets
            // both reports.
            if (!seen.insert(id).second) {
                Report(asset->path, Text("game event id ", id, " is listed twice"));
            }
            if (auto it = markers.find(id); it != markers.end()) {
                Report(asset->path, Text("game event id ", id, " collides with ", it->second));
            }
        }
    }

    // Every other shipped JSON document must at least be well-formed.
    void CheckEveryJsonParses() {
        std::error_code ec;
        const auto& root = assets_.root();
        // The error_code overloads keep the walk from throwing; if the root cannot be opened the
        // loop ends at once. increment sets `ec` anew before the condition reads it, so an error
        // left by the calls in the body does not end the walk.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") {
                continue;
            }
            std::filesystem::path rel = std::filesystem::relative(it->path(), root, ec);
            // Dropping the extension and using forward slashes turns HotelsData/a.json into
            // "HotelsData/a". The skip below works only if this is the form of the asset paths
            // stored in parsed_.
            rel.replace_extension();
            const std::string name = rel.generic_string();
            if (parsed_.count(name)) {
                continue;
            }
            ++documents;
            auto text = engine::ReadFile(it->path());
            if (!text) {
                Report(name, "cannot be read");
                continue;
            }
            nlohmann::ordered_json parsedDocument;
            engine::json::ReadError error;
            if (!engine::json::Parse(*text, parsedDocument, error)) {
                // These documents have no record type here, so syntax is all that is tested, and
                // the position is a byte offset.
                Report(name, Text("byte ", error.byte, ": ", error.message));
            }
        }
    }

    // Held by reference, so the TextAssets passed in must outlive the Checker; in Validate both
    // are locals and the assets are declared first.
    const engine::TextAssets& assets_;
    std::vector<Hotel> hotels_;
    std::vector<Level> levels_;
    BoostWrap boosts_;
    // Item id to the first document that uses it, filled by CheckItemCommon.
    std::map<int, std::string> itemOwner_;
    // Paths of the documents already attempted, whether or not they parsed.
    std::set<std::string> parsed_;
};

}  // namespace

// Each call reads the folder afresh with a new Checker, so results do not pile up between calls.
// documentCount_ is overwritten each time and describes the latest call, even though the method is
// const.
std::vector<ContentProblem> ContentValidator::Validate() const {
    engine::TextAssets assets(contentDir_);
    Checker checker(assets);
    checker.Run();
    documentCount_ = checker.documents;
    // The explicit move is needed because a member of a local is not moved from automatically on
    // return; without it the list would be copied.
    return std::move(checker.problems);
}

}  // namespace velmora
