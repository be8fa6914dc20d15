#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/data_test.hpp"
#include "level/food_base_scriptable_object.hpp"
#include "level/food_factory.hpp"
#include "level/item_template.hpp"
#include "level/product_factory.hpp"

namespace velmora::testing {

// A small catalogue (ingredient 100 with golds [5, 7, 9, 11, 13], ingredient 101 with golds
// [2, 4, 6]), a loaded save, and a level root holding both item factories.
class ItemTest : public DataTest {
protected:
    ItemTest();

    static std::shared_ptr<const FoodBaseScriptableObject> Item(
        int id, std::vector<std::int32_t> ingredients = {}, bool throwable = true);
    // Gives both factories a template of each item.
    void AddTemplates(const std::vector<std::shared_ptr<const FoodBaseScriptableObject>>& items);
    void SetLevel(int itemId, int level);

    engine::GameObject* level_ = nullptr;
    FoodFactory* foods_ = nullptr;
    ProductFactory* products_ = nullptr;
};

}  // namespace velmora::testing
