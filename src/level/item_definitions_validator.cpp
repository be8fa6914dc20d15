#include "level/item_definitions_validator.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "engine/assets/text_assets.hpp"
#include "level/content_sprite_check.hpp"
#include "level/item_definitions.hpp"

namespace velmora {

namespace {

// The item checks write "<document>: <field>: <what>"; the report names the document apart.
void AddLines(std::vector<ContentProblem>& problems, const std::string& document,
              const std::vector<std::string>& lines) {
    const std::string prefix = document + ": ";
    for (const std::string& line : lines) {
        const bool named = line.rfind(prefix, 0) == 0;
        problems.push_back({document, named ? line.substr(prefix.size()) : line});
    }
}

}  // namespace

std::vector<ContentProblem> ValidateShippedItems(const std::filesystem::path& contentDir,
                                                 const engine::SpriteCatalog::Sprites* sprites,
                                                 int* documents) {
    const engine::TextAssets assets(contentDir);
    // Documents that do not parse are the catalogue check's to report; the rest are checked
    // against what did parse.
    std::vector<HotelData> hotels;
    for (const engine::TextAsset& asset : assets.LoadAll("HotelsData")) {
        try {
            hotels.push_back(CatalogueJson::ParseHotel(asset.text, asset.path));
        } catch (const ContentError&) {
        }
    }
    std::vector<std::shared_ptr<const LevelData>> levels;
    for (const engine::TextAsset& asset : assets.LoadAll("LevelsData")) {
        try {
            levels.push_back(std::make_shared<const LevelData>(
                CatalogueJson::ParseLevel(asset.text, asset.path)));
        } catch (const ContentError&) {
        }
    }
    HotelDataController catalogue;
    catalogue.SetHotels(hotels);

    std::vector<ContentProblem> problems;
    std::vector<std::string> owned;
    for (const HotelData& hotel : hotels) {
        const std::string document = ItemDefinitions::DocumentName(hotel.id);
        const auto asset = assets.Load(document);
        if (!asset) {
            continue;  // this hotel's levels still play on the interim screen
        }
        owned.push_back(document);
        std::vector<ItemDefinitions::Definition> definitions;
        try {
            definitions = ItemDefinitions::Read(asset->text, document);
        } catch (const ContentError& error) {
            problems.push_back({document, error.position() + ": " + error.detail()});
            continue;
        }
        AddLines(problems, document, ItemDefinitions::Check(definitions, catalogue, document));
        AddLines(problems, document,
                 ItemDefinitions::CheckLevels(definitions, levels, hotel.id, document));
        if (sprites != nullptr) {
            const auto found = CheckItemSprites(definitions, *sprites, document);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    for (const engine::TextAsset& asset : assets.LoadAll("Items")) {
        if (std::find(owned.begin(), owned.end(), asset.path) == owned.end()) {
            problems.push_back({asset.path, "no hotel has the item document " + asset.name});
        }
    }
    if (documents != nullptr) {
        *documents = static_cast<int>(owned.size());
    }
    return problems;
}

}  // namespace velmora
