/*
 * Builds the small world that the item tests share: one hotel with two priced ingredients, a save
 * with both at level 1, and a level root with a food and a product factory. The factories start
 * without templates, so a test adds them before it spawns anything.
 */
#include "level/item_test.hpp"

#include "data/hotel_data.hpp"

namespace velmora::testing {

namespace {

// The gold list may be shorter than the five levels, as for ingredient 101 with its three entries,
// which lets tests ask for a level past its end.
IngredientData Ingredient(int id, std::vector<std::int32_t> golds) {
    IngredientData ingredient;
    ingredient.id = id;
    ingredient.upgradeDuration = {0, 1, 2, 3, 4};  // five levels
    ingredient.golds = std::move(golds);
    return ingredient;
}

}  // namespace

ItemTest::ItemTest() {
    BootData();
    HotelData hotel;
    hotel.id = 1;
    hotel.ingredients = {Ingredient(100, {5, 7, 9, 11, 13}), Ingredient(101, {2, 4, 6})};
    hotels().SetHotels({hotel});
    SetLevel(100, 1);
    SetLevel(101, 1);
    level_ = &scene().CreateRoot("Level");
    foods_ = &level_->CreateChild("FoodFactory").AddComponent<FoodFactory>();
    products_ = &level_->CreateChild("ProductFactory").AddComponent<ProductFactory>();
}

std::shared_ptr<const FoodBaseScriptableObject> ItemTest::Item(
    int id, std::vector<std::int32_t> ingredients, bool throwable) {
    FoodBaseScriptableObject item;
    item.foodId = id;
    item.ingredientIds = std::move(ingredients);
    item.sprite = "item_coffee";
    item.isThrowable = throwable;
    return std::make_shared<const FoodBaseScriptableObject>(std::move(item));
}

// Appends to the lists, so repeated calls add up. Both templates of an item are made from the same
// shared definition.
void ItemTest::AddTemplates(
    const std::vector<std::shared_ptr<const FoodBaseScriptableObject>>& items) {
    for (const auto& item : items) {
        foods_->foodPrefabs.push_back(MakeFoodTemplate(item));
        products_->foodPrefabs.push_back(MakeProductTemplate(item));
    }
}

void ItemTest::SetLevel(int itemId, int level) {
    // Updates an existing entry instead of adding another, so calling this again for an id
    // replaces its level.
    if (ItemState* state = record().GetItem(itemId)) {
        state->level = level;
    } else {
        record().items.push_back({itemId, level, 0});
    }
}

}  // namespace velmora::testing
