#pragma once

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"

namespace velmora {

// The pool both item factories keep: instances not in use (inactive, children of the factory's
// object), in the order they were returned. T is the shape's component, with FoodId().
template <class T>
class ItemPool {
public:
    // Removes and returns the first pooled instance with that id, or null. Instances destroyed
    // by someone else are dropped on the way.
    T* Take(int id) {
        Prune();
        for (auto it = pool_.begin(); it != pool_.end(); ++it) {
            if ((*it)->FoodId() == id && !(*it)->gameObject().destroyRequested()) {
                T* found = it->get();
                pool_.erase(it);
                return found;
            }
        }
        return nullptr;
    }
    void Add(T& instance) { pool_.push_back(engine::Ref<T>(instance)); }
    bool Contains(const T& instance) const {
        return std::any_of(pool_.begin(), pool_.end(),
                           [&instance](const engine::Ref<T>& r) { return r.get() == &instance; });
    }
    // Live pooled instances.
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(
            pool_.begin(), pool_.end(), [](const engine::Ref<T>& r) { return r.get(); }));
    }
    // Ids of the live pooled instances, in pool order.
    std::vector<int> PooledIds() const {
        std::vector<int> ids;
        for (const engine::Ref<T>& r : pool_) {
            if (const T* instance = r.get()) {
                ids.push_back(instance->FoodId());
            }
        }
        return ids;
    }

    // Whether a missing template for `id` is to be logged now: once per id.
    bool FirstMiss(int id) { return missesLogged_.insert(id).second; }

private:
    void Prune() {
        pool_.erase(std::remove_if(pool_.begin(), pool_.end(),
                                   [](const engine::Ref<T>& r) { return !r.get(); }),
                    pool_.end());
    }

    std::vector<engine::Ref<T>> pool_;
    std::set<int> missesLogged_;
};

}  // namespace velmora
