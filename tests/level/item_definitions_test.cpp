/*
 * Exercises item definitions from JSON text to spawned objects. The first two tests load hotel 1's
 * shipped items and hold them against the hotel catalogue, the level data, the sprite list and the
 * two factories. The others feed short inline documents to the reader and the checks. The two
 * kinds of failure differ: Read throws a ContentError for a document it refuses, while Check and
 * CheckLevels return one string per problem, so an empty vector means that everything matched.
 */
#include "level/item_definitions.hpp"

#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/test_game.hpp"
#include "data/content_error.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/food_factory.hpp"
#include "level/item_template.hpp"
#include "level/product_factory.hpp"

namespace velmora::testing {
namespace {

class ItemDefinitionsTest : public EngineTest {};

TEST_F(ItemDefinitionsTest, ShippedItemsOfTheFirstHotelCoverItsCatalogueAndDrawnSprites) {
    const auto items = ItemDefinitions::Load(eng().assets(), 1);
    auto& catalogue = scene().CreateRoot("Hotels").AddComponent<HotelDataController>();
    EXPECT_EQ(ItemDefinitions::Check(items, catalogue, ItemDefinitions::DocumentName(1)),
              std::vector<std::string>{});

    // Check goes from the items to the catalogue. The loops below go the other way, from each room
    // and product of the catalogue to an item, and both look in the same set, so room ids and
    // product ids share the foodId number space.
    std::set<int> ids;
    for (const auto& item : items) {
        ids.insert(item->foodId);
    }
    const HotelData* hotel = catalogue.GetHotelDataById(1);
    // Fatal, because the loops below dereference the hotel.
    ASSERT_NE(hotel, nullptr);
    for (const RoomData& room : hotel->rooms) {
        EXPECT_TRUE(ids.count(room.id)) << "room " << room.id << " has no item";
    }
    for (const IngredientData& product : hotel->ingredients) {
        EXPECT_TRUE(ids.count(product.id)) << "product " << product.id << " has no item";
    }
    EXPECT_TRUE(ids.count(190)) << "the check-out bill";

    auto& levels = scene().CreateRoot("Levels").AddComponent<LevelDataController>();
    // Counts the levels of chapter 1 first: with none, CheckLevels would have nothing to look at
    // and its empty result would prove nothing.
    int hotelLevels = 0;
    for (const auto& level : levels.levelsData) {
        hotelLevels += level->chapter == 1 ? 1 : 0;
    }
    EXPECT_GT(hotelLevels, 0);
    EXPECT_EQ(ItemDefinitions::CheckLevels(items, levels.levelsData, 1, "Items/items_1"),
              std::vector<std::string>{});

    // The sprite list is read straight from disk and parsed here, so this comparison does not
    // depend on the engine's own sprite loading.
    const auto sprites = engine::ReadFile(eng().assets().root() / "Art" / "sprites.json");
    ASSERT_TRUE(sprites.has_value());
    const auto described = nlohmann::json::parse(*sprites).at("sprites");
    for (const auto& item : items) {
        EXPECT_TRUE(described.contains(item->sprite))
            << "item " << item->foodId << " draws the unknown sprite " << item->sprite;
    }
}

TEST_F(ItemDefinitionsTest, ShippedItemsBuildFactoriesThatMakeEveryItem) {
    const auto items = ItemDefinitions::Load(eng().assets(), 1);
    engine::GameObject& level = scene().CreateRoot("Level");
    auto& foods = level.CreateChild("Foods").AddComponent<FoodFactory>();
    auto& products = level.CreateChild("Products").AddComponent<ProductFactory>();
    // The factories build from these template lists, so both must be filled before the first
    // spawn.
    foods.foodPrefabs = MakeFoodTemplates(items);
    products.foodPrefabs = MakeProductTemplates(items);
    for (const auto& item : items) {
        Food* food = foods.SpawnFoodById(item->foodId, level);
        HotelProduct* picture = products.SpawnFoodById(item->foodId, level);
        // Fatal, since the next lines dereference both results. The id in the message tells which
        // item of the loop failed.
        ASSERT_TRUE(food && picture) << item->foodId;
        // The picture sits on the first child of the spawned food, not on the food's own object.
        EXPECT_EQ(food->gameObject().child(0).GetComponent<engine::SpriteRenderer>()->sprite,
                  item->sprite);
        EXPECT_EQ(picture->IngredientIds(), item->ingredientIds);
    }
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* position;  // where the error points
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it has to stay in the namespace of BrokenCase.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenItemsTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenItemsTest, IsRefusedNamingTheDocumentAndField) {
    const BrokenCase& c = GetParam();
    try {
        ItemDefinitions::Read(c.text, "Items/items_9");
        // Reached only when Read returns normally. FAIL records a failure and returns; it throws
        // nothing that the handler below could catch.
        FAIL() << "accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.document(), "Items/items_9");
        EXPECT_NE(error.position().find(c.position), std::string::npos)
            << error.position() << ": " << error.detail();
    }
}

// Positions count from zero and name the offending element: of two items with id 5 the second is
// refused, hence /items/1/foodId, and in [3, -1] the -1 gives ingredientIds/1. The lambda turns
// each name into a test name suffix, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenItemsTest,
    ::testing::Values(
        BrokenCase{"Malformed", "{\"items\": [", "line 1"},
        BrokenCase{"NoItems", "{\"things\": []}", "/items"},
        BrokenCase{"ZeroId", R"({"items": [{"foodId": 0}]})", "/items/0/foodId"},
        BrokenCase{"DuplicateId", R"({"items": [{"foodId": 5}, {"foodId": 5}]})",
                   "/items/1/foodId"},
        BrokenCase{"NegativeIngredient", R"({"items": [{"foodId": 5, "ingredientIds": [3, -1]}]})",
                   "/items/0/ingredientIds/1"},
        BrokenCase{"WrongKind", R"({"items": [{"foodId": 5, "sprite": 4}]})", "/items/0/sprite"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(ItemDefinitionsTest, CheckLevelsNamesEveryUndefinedIdALevelOfTheHotelUses) {
    const auto items =
        ItemDefinitions::Read(R"({"items": [{"foodId": 5}, {"foodId": 1001}]})", "Items/items_1");
    auto level = std::make_shared<LevelData>();
    level->chapter = 1;
    level->id = 4;
    // Item 6 is ordered twice yet expected in one message only. Item 5 and room 1001 are defined
    // and give none, which leaves 6 and 1002.
    level->orders = {OrderData{{5, 6}}, OrderData{{6}}};
    level->customers.resize(2);
    level->customers[0].roomId = 1001;
    level->customers[1].roomId = 1002;
    // Copies the whole level, undefined ids included, and then changes just the chapter. A check
    // that ignored the chapter would therefore report this level too.
    auto otherHotel = std::make_shared<LevelData>(*level);
    otherHotel->chapter = 2;
    EXPECT_EQ(ItemDefinitions::CheckLevels(items, {level, otherHotel}, 1, "Items/items_1"),
              (std::vector<std::string>{
                  "Items/items_1: level 1_4 uses item 6, which has no definition",
                  "Items/items_1: level 1_4 uses item 1002, which has no definition"}));
}

TEST_F(ItemDefinitionsTest, CheckNamesAnIngredientTheCatalogueLacks) {
    const auto items = ItemDefinitions::Read(
        R"({"items": [{"foodId": 5, "ingredientIds": [100]}, {"foodId": 6, "ingredientIds": [7]}]})",
        "Items/items_9");
    ASSERT_EQ(items.size(), 2u);
    auto& catalogue = scene().CreateRoot("Hotels").AddComponent<HotelDataController>();
    HotelData hotel;
    hotel.id = 9;
    hotel.ingredients.resize(1);
    hotel.ingredients[0].id = 100;
    // The braces copy the hotel into the list, so it has to be filled in before this call. Item 5
    // uses ingredient 100, which exists; item 6 uses 7, which does not, and as the second item
    // with a single ingredient it is reported at /items/1/ingredientIds/0.
    catalogue.SetHotels({hotel});
    EXPECT_EQ(
        ItemDefinitions::Check(items, catalogue, "Items/items_9"),
        (std::vector<std::string>{
            "Items/items_9: /items/1/ingredientIds/0: ingredient 7 is not in the catalogue"}));
}

}  // namespace
}  // namespace velmora::testing
