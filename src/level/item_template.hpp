#pragma once

#include <memory>
#include <vector>

#include "engine/scene/object_template.hpp"
#include "level/food_base_scriptable_object.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

// A template of one item shape: its definition and the builder of its object tree. The level
// scene hands the factories one per item id it uses.
struct ItemTemplate {
    std::shared_ptr<const FoodBaseScriptableObject> foodBase;
    engine::ObjectTemplate objectTemplate;

    int FoodId() const { return foodBase ? foodBase->foodId : 0; }
    // A new instance under `parent` at local position zero and local scale one.
    engine::GameObject& Spawn(engine::GameObject& parent) const;
};

// One template of each definition, in their order.
std::vector<ItemTemplate> MakeFoodTemplates(
    const std::vector<std::shared_ptr<const FoodBaseScriptableObject>>& definitions);
std::vector<ItemTemplate> MakeProductTemplates(
    const std::vector<std::shared_ptr<const FoodBaseScriptableObject>>& definitions);

// The first (or last) template of `templates` with that id, or null.
const ItemTemplate* FirstTemplate(const std::vector<ItemTemplate>& templates, int id);
const ItemTemplate* LastTemplate(const std::vector<ItemTemplate>& templates, int id);

// The names of a picture's animator states and its controller (content/Animations).
inline constexpr const char* kProductController = "HotelProduct";
inline constexpr const char* kProductAppear = "Appear";
inline constexpr const char* kProductDisappear = "Disappear";

// The carried shape: a root with a Food component, and as child 0 the item's sprite.
ItemTemplate MakeFoodTemplate(std::shared_ptr<const FoodBaseScriptableObject> foodBase);
// The order picture: a root with an Animator (controller "HotelProduct") and a HotelProduct
// component, and as child 0 the picture's sprite (callers centre pictures by its height and
// pivot).
ItemTemplate MakeProductTemplate(std::shared_ptr<const FoodBaseScriptableObject> foodBase);

}  // namespace velmora
