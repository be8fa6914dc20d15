/*
 * Turns a hotel's upgrade document into an UpgradeLayout and answers lookups in it. Load picks the
 * document by hotel id and hands its text to Parse, which checks it node by node and throws a
 * ContentError naming the document and the path of the bad value. One bad value rejects the whole
 * document, whereas an absent document gives an empty layout that callers can use like any other.
 */
#include "screens/lobby/upgrade_layout.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "data/content_error.hpp"
#include "engine/assets/text_assets.hpp"
#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"

namespace velmora {

namespace {

std::string DocumentName(int hotelId) {
    return "Scenes/Lobby/Upgrades_" + std::to_string(hotelId);
}

IdType ReadIdType(const nlohmann::json& value, const std::string& document,
                  const std::string& path) {
    // A value that is not a string falls through to the same error as an unknown name. The
    // comparison is case-sensitive, so "machine" is refused.
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (name == "RestRoom") {
            return IdType::RestRoom;
        }
        if (name == "Machine") {
            return IdType::Machine;
        }
        if (name == "Ingredient") {
            return IdType::Ingredient;
        }
    }
    throw ContentError(document, path, "expected \"RestRoom\", \"Machine\" or \"Ingredient\"");
}

std::int32_t ReadId(const nlohmann::json& value, const std::string& document,
                    const std::string& path) {
    // The range is checked in 64 bits before the narrowing below, so 2147483648 is refused instead
    // of wrapping to a negative id. A number written as 5.0 is a float in JSON terms and is
    // refused too.
    if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 ||
        value.get<std::int64_t>() > INT32_MAX) {
        throw ContentError(document, path, "an item id is a positive integer");
    }
    return value.get<std::int32_t>();
}

}  // namespace

const UpgradeLayoutElement* UpgradeLayout::Find(int id) const {
    // The result points into the elements vector, so it is valid only until that vector grows or
    // the layout goes away.
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [id](const UpgradeLayoutElement& e) { return e.id == id; });
    return found == elements.end() ? nullptr : &*found;
}

UpgradeLayout UpgradeLayout::Load(engine::Engine& engine, int hotelId) {
    const auto doc = engine.assets().Load(DocumentName(hotelId));
    if (!doc) {
        engine::Log::Warn("no upgrade layout for hotel ", hotelId, " (", DocumentName(hotelId),
                          "): its upgrade screen is empty");
        UpgradeLayout empty;
        empty.hotelId = hotelId;
        return empty;
    }
    return Parse(doc->text, hotelId);
}

UpgradeLayout UpgradeLayout::Parse(const std::string& text, int hotelId) {
    const std::string document = DocumentName(hotelId);
    nlohmann::json root;
    std::string error;
    if (!engine::json::Parse(text, root, error)) {
        throw ContentError(document, "", error);
    }
    // On a root that is not an object, find returns end(), so the lookup may come before the
    // is_object check.
    const auto elements = root.find("elements");
    if (!root.is_object() || elements == root.end() || !elements->is_array()) {
        throw ContentError(document, "/elements", "expected an array of upgrade elements");
    }
    UpgradeLayout layout;
    layout.hotelId = hotelId;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const nlohmann::json& node = (*elements)[i];
        const std::string path = "/elements/" + std::to_string(i);
        // The const operator[] used below requires the key to exist, so a missing "id" has to be
        // caught here.
        if (!node.is_object() || !node.contains("id")) {
            throw ContentError(document, path, "an element is an object with an \"id\"");
        }
        UpgradeLayoutElement element;
        element.id = ReadId(node["id"], document, path + "/id");
        // Only an absent "idType" keeps the Machine default; one that is present but unknown
        // throws.
        if (node.contains("idType")) {
            element.idType = ReadIdType(node["idType"], document, path + "/idType");
        }
        if (const auto links = node.find("additionalIds"); links != node.end()) {
            if (!links->is_array()) {
                throw ContentError(document, path + "/additionalIds", "expected an array of ids");
            }
            for (std::size_t k = 0; k < links->size(); ++k) {
                element.additionalIds.push_back(
                    ReadId((*links)[k], document, path + "/additionalIds/" + std::to_string(k)));
            }
        }
        // Kinds pair with additionalIds by index, and the resize below makes the lengths equal.
        // Three ids with the single kind "Ingredient" become Ingredient, Machine, Machine, while
        // kinds beyond the last id are dropped.
        if (const auto types = node.find("additionalIdTypes"); types != node.end()) {
            if (!types->is_array()) {
                throw ContentError(document, path + "/additionalIdTypes",
                                   "expected an array of item kinds");
            }
            for (std::size_t k = 0; k < types->size(); ++k) {
                element.additionalIdTypes.push_back(ReadIdType(
                    (*types)[k], document, path + "/additionalIdTypes/" + std::to_string(k)));
            }
        }
        // A link without its kind is a machine, as an element without one is.
        element.additionalIdTypes.resize(element.additionalIds.size(), IdType::Machine);
        if (const auto sprites = node.find("sprites"); sprites != node.end()) {
            if (!sprites->is_array()) {
                throw ContentError(document, path + "/sprites", "expected an array of sprites");
            }
            for (const auto& sprite : *sprites) {
                if (!sprite.is_string()) {
                    throw ContentError(document, path + "/sprites", "a sprite id is a string");
                }
                element.elementSprites.push_back(sprite.get<std::string>());
            }
        }
        // The element is not in the layout yet, so Find sees only the earlier ones and cannot
        // match the element itself. Only main ids are compared; linked ids may repeat.
        if (layout.Find(element.id)) {
            throw ContentError(document, path + "/id", "an item has one upgrade button");
        }
        layout.elements.push_back(std::move(element));
    }
    return layout;
}

}  // namespace velmora
