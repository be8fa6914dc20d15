/*
 * Hands out carried items, reusing pooled ones before building from a template, and takes them
 * back on disposal. An item's pooled_ flag and its place in the pool change together, so an item
 * is either in use or waiting here.
 */
#include "level/food_factory.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

Food* FoodFactory::SpawnFoodById(int id, engine::GameObject& parent) {
    if (Food* pooled = pool_.Take(id)) {
        engine::GameObject& object = pooled->gameObject();
        // A pooled item still has the transform of its last use, so placement is reset before it
        // is shown.
        object.SetParent(&parent, false);
        object.transform().SetLocalPosition({});
        object.transform().SetLocalYaw(0);
        object.transform().SetLocalScale({1, 1, 1});
        // Without this the item's next disposal would return early and never reach the pool.
        pooled->pooled_ = false;
        object.SetActive(true);
        return pooled;
    }
    const ItemTemplate* found = LastTemplate(foodPrefabs, id);
    if (!found) {
        if (pool_.FirstMiss(id)) {
            engine::Log::Error("content: the level has no carried-item template for item ", id);
        }
        return nullptr;
    }
    return found->Spawn(parent).GetComponent<Food>();
}

void FoodFactory::DisposeFood(Food& food) {
    if (food.pooled_ || pool_.Contains(food)) {
        return;
    }
    food.pooled_ = true;
    food.gameObject().SetParent(&gameObject(), false);
    pool_.Add(food);
    food.gameObject().SetActive(false);
}

// Takes the first match while spawning takes the last, so two templates sharing an id give
// different answers.
const ItemTemplate* FoodFactory::GetFood(int id) const {
    return FirstTemplate(foodPrefabs, id);
}

void FoodFactory::HashState(engine::StateHasher& hasher) const {
    const std::vector<int> ids = pool_.PooledIds();
    hasher.Int(static_cast<std::int64_t>(ids.size()));
    for (int id : ids) {
        hasher.Int(id);
    }
}

}  // namespace velmora
