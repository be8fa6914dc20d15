#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/food_base_scriptable_object.hpp"

namespace engine {
class TextAssets;
}

namespace velmora {

class HotelDataController;
struct LevelData;

// The item definitions of the shipped content: one document per hotel, "Items/items_<hotel>",
// each an object with an "items" array of definitions.
class ItemDefinitions {
public:
    using Definition = std::shared_ptr<const FoodBaseScriptableObject>;

    // Reads one document. Throws ContentError naming `document` and the field when the text is
    // malformed, a field has the wrong kind, an id is not positive or is listed twice, or an
    // ingredient id is not positive.
    static std::vector<Definition> Read(std::string_view text, const std::string& document);
    // Reads "Items/items_<hotelId>"; throws ContentError when the document is missing or bad.
    static std::vector<Definition> Load(const engine::TextAssets& assets, int hotelId);

    // The problems of `definitions` against the catalogue: every ingredient id must name an
    // ingredient of it. One line per problem, naming `document` and the field; empty when sound.
    static std::vector<std::string> Check(const std::vector<Definition>& definitions,
                                          const HotelDataController& catalogue,
                                          const std::string& document);

    // The problems of `definitions` against the levels of hotel `hotelId` among `levels`: every
    // id a level orders and every room its guests ask for must have a definition, or the level
    // would ask for an item no factory can make. One line per missing id and level.
    static std::vector<std::string> CheckLevels(
        const std::vector<Definition>& definitions,
        const std::vector<std::shared_ptr<const LevelData>>& levels, int hotelId,
        const std::string& document);

    static std::string DocumentName(int hotelId);
};

}  // namespace velmora
