/*
 * Turns a hotel's item document into a list of shared, read-only definitions and checks that list
 * against other content. Load finds the text and hands it to Read, which throws ContentError at
 * the first fault it meets. Check and CheckLevels work on the finished list and collect problems
 * as lines of text instead of throwing, so one pass reports them together.
 */
#include "level/item_definitions.hpp"

#include <set>

#include <nlohmann/json.hpp>

#include "data/content_error.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/json_fields.hpp"
#include "data/level_data.hpp"
#include "engine/assets/text_assets.hpp"

namespace velmora {

std::string ItemDefinitions::DocumentName(int hotelId) {
    // Hotel 3 gives "Items/items_3".
    return "Items/items_" + std::to_string(hotelId);
}

std::vector<ItemDefinitions::Definition> ItemDefinitions::Read(std::string_view text,
                                                               const std::string& document) {
    std::vector<Definition> out;
    try {
        const JsonFields::Json root = JsonFields::ParseObject(text, document);
        if (!root.contains("items") || !root["items"].is_array()) {
            throw ContentError(document, "/items", "expected an array of item definitions");
        }
        std::set<std::int32_t> seen;
        JsonFields::ReadObjects(
            root, "items", "", [&](const JsonFields::Json& element, const std::string& path) {
                // A fresh item for every element, so a field read for one definition cannot carry
                // over into the next.
                FoodBaseScriptableObject item;
                JsonFields::Read(element, "foodId", item.foodId, path);
                JsonFields::Read(element, "ingredientIds", item.ingredientIds, path);
                JsonFields::Read(element, "name", item.name, path);
                JsonFields::Read(element, "sprite", item.sprite, path);
                JsonFields::Read(element, "isThrowable", item.isThrowable, path);
                // Zero stands for "no item" elsewhere: HotelProduct::FoodId returns it without a
                // definition, and a hand slot reads it as an empty hand.
                if (item.foodId <= 0) {
                    throw ContentError(document, path + "/foodId", "an item id is positive");
                }
                // The insert reports false when the id is already in the set, so the second of two
                // equal ids is the one named in the error.
                if (!seen.insert(item.foodId).second) {
                    throw ContentError(document, path + "/foodId",
                                       "item " + std::to_string(item.foodId) + " is listed twice");
                }
                // The index goes into the path: for ingredient ids 4, 0 the error points at
                // "/ingredientIds/1".
                for (std::size_t i = 0; i < item.ingredientIds.size(); ++i) {
                    if (item.ingredientIds[i] <= 0) {
                        throw ContentError(document, path + "/ingredientIds/" + std::to_string(i),
                                           "an ingredient id is positive");
                    }
                }
                // Moved in only after the checks have passed; from here on the definition is const
                // and can be shared.
                out.push_back(std::make_shared<const FoodBaseScriptableObject>(std::move(item)));
            });
    } catch (const ContentError& error) {
        // An error raised without a document name gets it here; one that already has a name is
        // passed on unchanged.
        if (error.document().empty()) {
            throw error.InDocument(document);
        }
        throw;
    }
    return out;
}

std::vector<ItemDefinitions::Definition> ItemDefinitions::Load(const engine::TextAssets& assets,
                                                               int hotelId) {
    const std::string document = DocumentName(hotelId);
    auto asset = assets.Load(document);
    if (!asset) {
        throw ContentError(document, "", "the shipped document is missing");
    }
    return Read(asset->text, document);
}

// The paths use positions in the list, which match the document because Read keeps its order. An
// unknown first ingredient of the third item is reported at "/items/2/ingredientIds/0".
std::vector<std::string> ItemDefinitions::Check(const std::vector<Definition>& definitions,
                                                const HotelDataController& catalogue,
                                                const std::string& document) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const std::vector<std::int32_t>& ids = definitions[i]->ingredientIds;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (!catalogue.GetIngredientById(ids[k])) {
                problems.push_back(document + ": /items/" + std::to_string(i) + "/ingredientIds/" +
                                   std::to_string(k) + ": ingredient " + std::to_string(ids[k]) +
                                   " is not in the catalogue");
            }
        }
    }
    return problems;
}

std::vector<std::string> ItemDefinitions::CheckLevels(
    const std::vector<Definition>& definitions,
    const std::vector<std::shared_ptr<const LevelData>>& levels, int hotelId,
    const std::string& document) {
    std::set<std::int32_t> defined;
    for (const Definition& definition : definitions) {
        defined.insert(definition->foodId);
    }
    std::vector<std::string> problems;
    for (const auto& level : levels) {
        // Null entries and levels of other hotels are passed over, since this document defines
        // items for one hotel.
        if (!level || level->chapter != hotelId) {
            continue;
        }
        std::set<std::int32_t> used;  // ordered, so that problems come out in id order
        for (const OrderData& group : level->orders) {
            used.insert(group.orderIds.begin(), group.orderIds.end());
        }
        for (const CustomerData& customer : level->customers) {
            // Room ids share the set with ordered items, so both need a definition, and an id
            // wanted by several guests is reported once per level.
            used.insert(customer.roomId);
        }
        for (std::int32_t id : used) {
            // Ids of zero or below are skipped, as Read accepts no definition for them. A level
            // with chapter 2 and id 5 that uses an undefined item 7 gives "level 2_5 uses item 7".
            if (id > 0 && !defined.count(id)) {
                problems.push_back(document + ": level " + std::to_string(level->chapter) + "_" +
                                   std::to_string(level->id) + " uses item " + std::to_string(id) +
                                   ", which has no definition");
            }
        }
    }
    return problems;
}

}  // namespace velmora
