#include "level/item_template.hpp"

#include <string>
#include <utility>

#include "engine/anim/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/food.hpp"
#include "level/hotel_product.hpp"

namespace velmora {

namespace {

void AddSprite(engine::GameObject& root, const FoodBaseScriptableObject& foodBase) {
    engine::GameObject& sprite = root.CreateChild("Sprite");
    sprite.AddComponent<engine::SpriteRenderer>().sprite = foodBase.sprite;
}

std::string TemplateName(const char* kind, const FoodBaseScriptableObject* foodBase) {
    return std::string(kind) + "_" + std::to_string(foodBase ? foodBase->foodId : 0);
}

}  // namespace

engine::GameObject& ItemTemplate::Spawn(engine::GameObject& parent) const {
    engine::GameObject& object = objectTemplate.Instantiate(parent, {}, false);
    object.transform().SetLocalScale({1, 1, 1});
    object.SetActive(true);
    return object;
}

const ItemTemplate* FirstTemplate(const std::vector<ItemTemplate>& templates, int id) {
    for (const ItemTemplate& t : templates) {
        if (t.FoodId() == id && t.objectTemplate.valid()) {
            return &t;
        }
    }
    return nullptr;
}

const ItemTemplate* LastTemplate(const std::vector<ItemTemplate>& templates, int id) {
    for (auto it = templates.rbegin(); it != templates.rend(); ++it) {
        if (it->FoodId() == id && it->objectTemplate.valid()) {
            return &*it;
        }
    }
    return nullptr;
}

ItemTemplate MakeFoodTemplate(std::shared_ptr<const FoodBaseScriptableObject> foodBase) {
    ItemTemplate out;
    out.foodBase = foodBase;
    out.objectTemplate = engine::ObjectTemplate(TemplateName("Food", foodBase.get()),
                                                [foodBase](engine::GameObject& root) {
                                                    Food& food = root.AddComponent<Food>();
                                                    food.foodBase = foodBase;
                                                    if (foodBase) {
                                                        food.isThrowable = foodBase->isThrowable;
                                                        AddSprite(root, *foodBase);
                                                    }
                                                });
    return out;
}

ItemTemplate MakeProductTemplate(std::shared_ptr<const FoodBaseScriptableObject> foodBase) {
    ItemTemplate out;
    out.foodBase = foodBase;
    out.objectTemplate = engine::ObjectTemplate(
        TemplateName("Product", foodBase.get()), [foodBase](engine::GameObject& root) {
            if (foodBase) {
                AddSprite(root, *foodBase);
            }
            root.AddComponent<engine::Animator>().controller = kProductController;
            root.AddComponent<HotelProduct>().foodBase = foodBase;
        });
    return out;
}

}  // namespace velmora

namespace velmora {

std::vector<ItemTemplate> MakeFoodTemplates(
    const std::vector<std::shared_ptr<const FoodBaseScriptableObject>>& definitions) {
    std::vector<ItemTemplate> out;
    out.reserve(definitions.size());
    for (const auto& definition : definitions) {
        out.push_back(MakeFoodTemplate(definition));
    }
    return out;
}

std::vector<ItemTemplate> MakeProductTemplates(
    const std::vector<std::shared_ptr<const FoodBaseScriptableObject>>& definitions) {
    std::vector<ItemTemplate> out;
    out.reserve(definitions.size());
    for (const auto& definition : definitions) {
        out.push_back(MakeProductTemplate(definition));
    }
    return out;
}

}  // namespace velmora
