#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "level/food.hpp"

namespace engine {
class Engine;
}

namespace velmora {

class AssistantCharacter;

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
    // Chooses the set of the saved level and returns the batch size: `counts` at `countIndex`
    // (`fallback` when the catalogue gives none), clamped to the places as Clamp does.
    int SetUp(const std::vector<engine::Ref<engine::GameObject>>& sets, int levelIndex,
              const std::vector<std::int32_t>* counts, int countIndex, int fallback, int stationId);

    // Makes one item `itemId` on place `place` and lists it last; false when there is no such
    // place or the level has no template for it (the factory logs that).
    bool MakeOn(engine::Engine& engine, int itemId, int place);
    // Returns every listed item to its pool.
    void DisposeAll();
    // A full new batch: every item on the machine back to its pool, then `count` items `itemId`
    // on places 0 .. count - 1.
    void Fill(engine::Engine& engine, int itemId, int count);
    // Takes the oldest (or newest) item off the list; null when there is none.
    Food* TakeOldest();
    Food* TakeNewest();
    // Puts the oldest (or newest) item into the clerk's free hand; false when the clerk has no
    // free hand or there is nothing to take.
    bool GiveOldest(AssistantCharacter& clerk);
    bool GiveNewest(AssistantCharacter& clerk);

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
