/*
 * Recycles order pictures through a pool keyed by item id: a spawn takes a pooled picture before
 * it builds one from a template, and a disposal parks the picture under this factory's object.
 * Spawning and reward look-ups share the pool's first-miss record, so an id without a template is
 * logged once, whichever of them meets it first.
 */
#include "level/product_factory.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "level/item_value.hpp"

namespace velmora {

namespace {

void LogMissing(int id) {
    engine::Log::Error("content: the level has no order-picture template for item ", id);
}

}  // namespace

HotelProduct* ProductFactory::SpawnFoodById(int id, engine::GameObject& parent) {
    if (HotelProduct* pooled = pool_.Take(id)) {
        engine::GameObject& object = pooled->gameObject();
        pooled->Revive();
        object.SetParent(&parent, false);
        // The picture may still carry the placement of its last use, so its local values are reset
        // once it has its new parent; activation comes last.
        object.transform().SetLocalPosition({});
        object.transform().SetLocalYaw(0);
        object.transform().SetLocalScale({1, 1, 1});
        object.SetActive(true);
        return pooled;
    }
    const ItemTemplate* found = LastTemplate(foodPrefabs, id);
    if (!found) {
        if (pool_.FirstMiss(id)) {
            LogMissing(id);
        }
        return nullptr;
    }
    return found->Spawn(parent).GetComponent<HotelProduct>();
}

void ProductFactory::DisposeFood(HotelProduct& food) {
    if (food.pooled_ || pool_.Contains(food)) {
        return;
    }
    // Left running, the pending return could dispose of the picture after a later spawn has handed
    // it out again. An id of 0 means no return is pending.
    if (food.returnRoutine_ != 0) {
        food.StopRoutine(food.returnRoutine_);
        food.returnRoutine_ = 0;
    }
    food.disposing_ = false;
    food.pooled_ = true;
    food.gameObject().SetParent(&gameObject(), false);
    pool_.Add(food);
    food.gameObject().SetActive(false);
}

const ItemTemplate* ProductFactory::GetFood(int id) const {
    return FirstTemplate(foodPrefabs, id);
}

int ProductFactory::GetFoodReward(int id) {
    const ItemTemplate* found = FirstTemplate(foodPrefabs, id);
    if (!found) {
        if (pool_.FirstMiss(id)) {
            LogMissing(id);
        }
        return 0;
    }
    return ItemCoinValue(engine(), found->foodBase->ingredientIds);
}

void ProductFactory::HashState(engine::StateHasher& hasher) const {
    const std::vector<int> ids = pool_.PooledIds();
    hasher.Int(static_cast<std::int64_t>(ids.size()));
    for (int id : ids) {
        hasher.Int(id);
    }
}

}  // namespace velmora
