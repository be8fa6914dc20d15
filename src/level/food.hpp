#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.hpp"
#include "level/food_base_scriptable_object.hpp"

namespace velmora {

// A carried item: in the clerk's hand or on a machine. Made by FoodFactory from a template and
// returned to its pool when done with.
class Food : public engine::Component {
public:
    std::shared_ptr<const FoodBaseScriptableObject> foodBase;
    bool isThrowable = true;  // false for an item the clerk may not throw away

    int FoodId() const { return foodBase ? foodBase->foodId : 0; }
    const std::vector<int>& IngredientIds() const;

    // Makes the item a child of the FoodFactory's object, pools it and deactivates it. Disposing
    // an item already pooled does nothing; without a factory the item is destroyed.
    void DisposeFood();
    bool isPooled() const { return pooled_; }

    void HashState(engine::StateHasher& hasher) const override;

private:
    friend class FoodFactory;
    bool pooled_ = false;
};

}  // namespace velmora
