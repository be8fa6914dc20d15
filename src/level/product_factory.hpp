#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/singleton.hpp"
#include "level/hotel_product.hpp"
#include "level/item_pool.hpp"
#include "level/item_template.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

// Makes and pools the level's order pictures, and answers what an item is worth. Lives with the
// level scene; the pool starts empty and only grows.
class ProductFactory : public engine::Singleton<ProductFactory> {
public:
    // The level's picture templates (set by the scene builder before the factory wakes).
    std::vector<ItemTemplate> foodPrefabs;

    // A pooled picture with that id (the first found), else a new one from the last template with
    // that id, else null (logged once per id). The picture is active (and plays "Appear"), a
    // child of `parent`, at local position zero, rotation identity and local scale one.
    HotelProduct* SpawnFoodById(int id, engine::GameObject& parent);
    // Pools the picture at once: a child of this object, inactive. Idempotent; a picture still
    // disappearing is pooled now and its pending return called off.
    void DisposeFood(HotelProduct& food);
    // The first template with that id, or null.
    const ItemTemplate* GetFood(int id) const;
    // The coin value of the item (ItemCoinValue over the first template's ingredients); 0, and
    // logged once, when no template has that id.
    int GetFoodReward(int id);

    std::size_t pooledCount() const { return pool_.size(); }

    void HashState(engine::StateHasher& hasher) const override;

private:
    ItemPool<HotelProduct> pool_;
};

}  // namespace velmora
