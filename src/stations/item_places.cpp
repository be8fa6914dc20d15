/*
 * Keeps the stock of finished items that a machine sets out for the clerk. Choose, usually by way
 * of SetUp, has to pick a set of places first, because Clamp and MakeOn both measure against that
 * set. Fill then swaps the old batch for a new one, and the Give methods move single items from
 * the list to the clerk. Listed food can be pooled or vanish elsewhere, so readers either prune
 * the list or count only its live entries.
 */
#include "stations/item_places.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "level/assistant_character.hpp"
#include "level/food_factory.hpp"

namespace velmora {

void ItemPlaces::Choose(const std::vector<engine::Ref<engine::GameObject>>& sets, int levelIndex) {
    // Reset first, so that a machine without sets ends up with zero places and MakeOn refuses
    // every request.
    current_ = {};
    if (sets.empty()) {
        return;
    }
    const int last = static_cast<int>(sets.size()) - 1;
    // With three sets, index 5 becomes 2 and index -1 becomes 0.
    const auto chosen = static_cast<std::size_t>(std::clamp(levelIndex, 0, last));
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i]) {
            sets[i]->SetActive(i == chosen);
        }
    }
    current_ = sets[chosen];
}

int ItemPlaces::PlaceCount() const {
    return current_ ? static_cast<int>(current_->childCount()) : 0;
}

int ItemPlaces::Clamp(int wanted, int stationId) {
    const int places = PlaceCount();
    // Asking for 5 items on 3 places returns 3 and logs once; later calls on this object clamp
    // silently.
    if (wanted > places) {
        if (!clampLogged_) {
            clampLogged_ = true;
            engine::Log::Error("content: station ", stationId, " makes ", wanted,
                               " items a batch but its level offers ", places, " places");
        }
        return places;
    }
    return std::max(wanted, 0);
}

bool ItemPlaces::MakeOn(engine::Engine& engine, int itemId, int place) {
    FoodFactory* factory = FoodFactory::Instance(engine);
    // PlaceCount is 0 without a current set, so this test also keeps current_ from being
    // dereferenced while null.
    if (!factory || place < 0 || place >= PlaceCount()) {
        return false;
    }
    Food* food = factory->SpawnFoodById(itemId, current_->child(static_cast<std::size_t>(place)));
    if (!food) {
        return false;
    }
    items_.emplace_back(food);
    return true;
}

void ItemPlaces::DisposeAll() {
    Prune();
    // Cleared first: disposing reparents the item, which must not find itself still listed.
    std::vector<engine::Ref<Food>> items;
    items.swap(items_);
    for (const auto& item : items) {
        item->DisposeFood();
    }
}

Food* ItemPlaces::TakeOldest() {
    Prune();
    if (items_.empty()) {
        return nullptr;
    }
    Food* food = items_.front().get();
    items_.erase(items_.begin());
    return food;
}

Food* ItemPlaces::TakeNewest() {
    Prune();
    if (items_.empty()) {
        return nullptr;
    }
    Food* food = items_.back().get();
    items_.pop_back();
    return food;
}

const std::vector<engine::Ref<Food>>& ItemPlaces::items() {
    Prune();
    return items_;
}

// A const method cannot prune, so it counts past dead entries and may return less than the list's
// length.
int ItemPlaces::Count() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), Live));
}

bool ItemPlaces::Live(const engine::Ref<Food>& item) {
    return item && !item->isPooled();
}

void ItemPlaces::Prune() {
    std::erase_if(items_, [](const engine::Ref<Food>& item) { return !Live(item); });
}

int ItemPlaces::SetUp(const std::vector<engine::Ref<engine::GameObject>>& sets, int levelIndex,
                      const std::vector<std::int32_t>* counts, int countIndex, int fallback,
                      int stationId) {
    Choose(sets, levelIndex);
    int wanted = fallback;
    if (counts && !counts->empty()) {
        // Counts of 2, 3 and 4 with index 7 give 4, which Clamp may still lower to the number of
        // places.
        const int last = static_cast<int>(counts->size()) - 1;
        wanted = (*counts)[static_cast<std::size_t>(std::clamp(countIndex, 0, last))];
    }
    return Clamp(wanted, stationId);
}

void ItemPlaces::Fill(engine::Engine& engine, int itemId, int count) {
    DisposeAll();
    // A failed MakeOn is skipped, so the batch can end up smaller than count.
    for (int k = 0; k < count; ++k) {
        MakeOn(engine, itemId, k);
    }
}

namespace {

bool Give(AssistantCharacter& clerk, Food* (ItemPlaces::*take)(), ItemPlaces& places) {
    // The hand is checked before taking, since a taken item has already left the list and would be
    // lost to the machine if the clerk could not hold it.
    if (!clerk.CanHoldItem()) {
        return false;
    }
    Food* food = (places.*take)();
    if (!food) {
        return false;
    }
    clerk.TakeItem(*food);
    return true;
}

}  // namespace

bool ItemPlaces::GiveOldest(AssistantCharacter& clerk) {
    return Give(clerk, &ItemPlaces::TakeOldest, *this);
}

bool ItemPlaces::GiveNewest(AssistantCharacter& clerk) {
    return Give(clerk, &ItemPlaces::TakeNewest, *this);
}

}  // namespace velmora
