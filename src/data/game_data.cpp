#include "data/game_data.hpp"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace velmora {

namespace {

constexpr std::int32_t kNewBoostQuantity = 3;
constexpr std::int32_t kFullHearts = 5;

// The item states of a new save, with the level each one starts at: every machine of every hotel,
// then every ingredient, then every room (rooms start at level 1).
std::vector<ItemState> CatalogueItems(const std::vector<HotelData>& hotels) {
    std::vector<ItemState> items;
    for (const HotelData& hotel : hotels) {
        for (const MachineData& machine : hotel.machines) {
            items.push_back({machine.id, machine.level, 0});
        }
    }
    for (const HotelData& hotel : hotels) {
        for (const IngredientData& ingredient : hotel.ingredients) {
            items.push_back({ingredient.id, ingredient.level, 0});
        }
    }
    for (const HotelData& hotel : hotels) {
        for (const RoomData& room : hotel.rooms) {
            items.push_back({room.id, 1, 0});
        }
    }
    return items;
}

std::vector<BoostState> CatalogueBoosts(const std::vector<BoostData>& boosts) {
    std::vector<BoostState> states;
    states.reserve(boosts.size());
    for (const BoostData& boost : boosts) {
        states.push_back(
            BoostState::Create(static_cast<std::int32_t>(boost.id), kNewBoostQuantity));
    }
    return states;
}

template <class T, class Pred>
T* FindFirst(std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

template <class T, class Pred>
const T* FindFirst(const std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

GameData::GameData(const std::vector<HotelData>& hotels, const Levels& levelList,
                   const std::vector<BoostData>& boostList, double utcStamp, double localStamp)
    : heart(kFullHearts), heartTimeStamp(utcStamp), firstDayTimeStamp(localStamp) {
    boosts = CatalogueBoosts(boostList);
    items = CatalogueItems(hotels);
    levels.reserve(levelList.size());
    for (const auto& level : levelList) {
        levels.push_back({level->chapter, level->id, 0});
    }
    skins = {0, 1};
}

void GameData::UpdateGamedata(const std::vector<HotelData>& hotels, const Levels& levelList,
                              const std::vector<BoostData>& boostList) {
    // 1. The fresh list: migrated legacy states first, then the catalogue defaults.
    std::vector<ItemState> fresh;
    if (!machines.empty() || !rooms.empty() || !ingredients.empty()) {
        fresh.insert(fresh.end(), machines.begin(), machines.end());
        fresh.insert(fresh.end(), rooms.begin(), rooms.end());
        fresh.insert(fresh.end(), ingredients.begin(), ingredients.end());
        machines.clear();
        rooms.clear();
        ingredients.clear();
    }
    const std::vector<ItemState> defaults = CatalogueItems(hotels);
    fresh.insert(fresh.end(), defaults.begin(), defaults.end());

    // 2. A loaded state at least as high as the one in place takes the position, with its stamp;
    // the loaded states of one id are tried in the order they were stored.
    std::vector<std::size_t> byId(items.size());
    std::iota(byId.begin(), byId.end(), std::size_t{0});
    std::stable_sort(byId.begin(), byId.end(),
                     [this](std::size_t a, std::size_t b) { return items[a].id < items[b].id; });
    for (ItemState& slot : fresh) {
        auto same = std::lower_bound(
            byId.begin(), byId.end(), slot.id,
            [this](std::size_t index, std::int32_t id) { return items[index].id < id; });
        for (; same != byId.end() && items[*same].id == slot.id; ++same) {
            if (items[*same].level >= slot.level) {
                slot = items[*same];
            }
        }
    }

    // 3. One state per id: the highest level (the earlier on a tie) at the first position.
    std::vector<ItemState> unique;
    std::unordered_map<std::int32_t, std::size_t> positionOf;
    for (const ItemState& state : fresh) {
        auto [it, inserted] = positionOf.emplace(state.id, unique.size());
        if (inserted) {
            unique.push_back(state);
        } else if (state.level > unique[it->second].level) {
            unique[it->second] = state;
        }
    }

    // 4. Only ids the catalogue knows, never below their start level.
    std::unordered_map<std::int32_t, std::int32_t> startLevel;
    for (const ItemState& state : defaults) {
        startLevel.emplace(state.id, state.level);
    }
    items.clear();
    for (ItemState& state : unique) {
        auto known = startLevel.find(state.id);
        if (known == startLevel.end()) {
            continue;
        }
        state.level = std::max(state.level, known->second);
        items.push_back(state);
    }

    // 5. Boost kinds added to the catalogue join with the new-save stock.
    if (boosts.size() < boostList.size()) {
        std::vector<BoostState> rebuilt = CatalogueBoosts(boostList);
        for (BoostState& slot : rebuilt) {
            if (const BoostState* loaded = GetBoost(slot.id)) {
                slot = *loaded;
            }
        }
        boosts = std::move(rebuilt);
    }

    // 6. Levels: one entry per level (a completed copy wins), then the catalogue's new levels.
    // Duplicates are merged even when the record holds more entries than the catalogue: lookups
    // read the first entry, so a duplicate could hide a completion.
    std::vector<LevelState> merged;
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> levelPosition;
    for (const LevelState& state : levels) {
        auto key = std::make_pair(state.chapterId, state.id);
        auto [it, inserted] = levelPosition.emplace(key, merged.size());
        if (inserted) {
            merged.push_back(state);
        } else if (state.completed() && !merged[it->second].completed()) {
            merged[it->second] = state;
        }
    }
    for (const auto& level : levelList) {
        auto key = std::make_pair(level->chapter, level->id);
        if (levelPosition.emplace(key, merged.size()).second) {
            merged.push_back({level->chapter, level->id, 0});
        }
    }
    levels = std::move(merged);

    // 7. The two starting skins are always owned.
    for (std::int32_t skin : {0, 1}) {
        if (std::find(skins.begin(), skins.end(), skin) == skins.end()) {
            skins.push_back(skin);
        }
    }
}

BoostState* GameData::GetBoost(int id) {
    return FindFirst(boosts, [id](const BoostState& s) { return s.id == id; });
}

ItemState* GameData::GetItem(int id) {
    return FindFirst(items, [id](const ItemState& s) { return s.id == id; });
}

LevelState* GameData::GetLevel(int chapter, int id) {
    return FindFirst(levels, [chapter, id](const LevelState& s) {
        return s.chapterId == chapter && s.id == id;
    });
}

const BoostState* GameData::GetBoost(int id) const {
    return FindFirst(boosts, [id](const BoostState& s) { return s.id == id; });
}

const ItemState* GameData::GetItem(int id) const {
    return FindFirst(items, [id](const ItemState& s) { return s.id == id; });
}

const LevelState* GameData::GetLevel(int chapter, int id) const {
    return FindFirst(levels, [chapter, id](const LevelState& s) {
        return s.chapterId == chapter && s.id == id;
    });
}

int GameData::GetTotalLevel() const {
    return static_cast<int>(std::count_if(levels.begin(), levels.end(),
                                          [](const LevelState& s) { return s.level > 0; }));
}

}  // namespace velmora
