/*
 * Gives a carried item's ingredients, disposal and state hash; disposal goes through the factory
 * when there is one.
 */
#include "level/food.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "level/food_factory.hpp"

namespace velmora {

const std::vector<int>& Food::IngredientIds() const {
    // Static because a reference is returned, which must outlive the call.
    static const std::vector<int> kNone;
    return foodBase ? foodBase->ingredientIds : kNone;
}

void Food::DisposeFood() {
    if (pooled_) {
        return;
    }
    if (FoodFactory* factory = FoodFactory::Instance(engine())) {
        factory->DisposeFood(*this);
        return;
    }
    // Set first, so a repeat call before the object is gone returns at the check above.
    pooled_ = true;  // nowhere to go: the item goes with its object
    engine().Destroy(&gameObject());
}

void Food::HashState(engine::StateHasher& hasher) const {
    hasher.Int(FoodId()).Bool(isThrowable).Bool(pooled_);
}

}  // namespace velmora
