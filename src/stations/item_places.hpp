#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "level/food.hpp"

namespace engine {
class Engine;
}

namespace velmora {

// The places where a machine sets down its finished items: one set per machine level (the set's
// children are the places), of which only the set of the saved level is shown, and the items on
// them, oldest first. Shared by the machines that keep a stock for the clerk to take.
class ItemPlaces {
public:
    // Chooses set `levelIndex` of `sets` (clamped), shows it and hides every other set.
    void Choose(const std::vector<engine::Ref<engine::GameObject>>& sets, int levelIndex);
    // The set in use (empty when the machine has none).
    const engine::Ref<engine::GameObject>& current() const { return current_; }
    // How many places the set in use offers.
    int PlaceCount() const;
    // `wanted` items per batch, never more than the places offer: a content error (logged once
    // per machine) when the catalogue asks for more. `stationId` names the machine in the log.
    int Clamp(int wanted, int stationId);

    // Makes one item `itemId` on place `place` and lists it last; false when there is no such
    // place or the level has no template for it (the factory logs that).
    bool MakeOn(engine::Engine& engine, int itemId, int place);
    // Returns every listed item to its pool.
    void DisposeAll();
    // Takes the oldest (or newest) item off the list; null when there is none.
    Food* TakeOldest();
    Food* TakeNewest();

    // Items on the machine, oldest first; items taken or pooled elsewhere are struck first.
    const std::vector<engine::Ref<Food>>& items();
    // Live items on the machine.
    int Count() const;
    bool Empty() const { return Count() == 0; }

private:
    static bool Live(const engine::Ref<Food>& item);
    void Prune();

    engine::Ref<engine::GameObject> current_;
    std::vector<engine::Ref<Food>> items_;
    bool clampLogged_ = false;
};

}  // namespace velmora
