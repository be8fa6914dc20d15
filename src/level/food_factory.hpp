#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/singleton.hpp"
#include "level/food.hpp"
#include "level/item_pool.hpp"
#include "level/item_template.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

// Makes and pools the level's carried items. Lives with the level scene; the pool starts empty
// and only grows, so the instances of an id never outnumber the most ever used at once.
class FoodFactory : public engine::Singleton<FoodFactory> {
public:
    // The level's item templates (set by the scene builder before the factory wakes).
    std::vector<ItemTemplate> foodPrefabs;

    // A pooled item with that id (the first found), else a new one from the last template with
    // that id, else null (logged once per id). The item is active, a child of `parent`, at local
    // position zero, rotation identity and local scale one.
    Food* SpawnFoodById(int id, engine::GameObject& parent);
    // Returns the item to the pool: a child of this object, inactive. Idempotent.
    void DisposeFood(Food& food);
    // The first template with that id, or null: tells whether an item is throwable before any
    // instance exists.
    const ItemTemplate* GetFood(int id) const;

    std::size_t pooledCount() const { return pool_.size(); }

    void HashState(engine::StateHasher& hasher) const override;

private:
    ItemPool<Food> pool_;
};

}  // namespace velmora
