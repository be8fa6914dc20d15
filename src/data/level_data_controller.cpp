/*
 * Holds the level catalogue as shared, read-only records and works out progression by matching it
 * against the completed levels in the save. Shipped levels are loaded first and remote ones then
 * swapped in by chapter and id. Nothing about progress is cached: each query scans the lists
 * again, so it reflects the save at that moment. Several queries treat a hotel's level count as
 * its last level number, so levels must be numbered from 1 without gaps.
 */
#include "data/level_data_controller.hpp"

#include <algorithm>
#include <string>

#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "online/game_services.hpp"

namespace velmora {

// The shipped levels must be in place before UpdateRemoteConfig, which only replaces entries. A
// ContentError from a shipped level is not caught here, unlike one from a remote level.
void LevelDataController::OnRegistered() {
    latestPassLevel = nullptr;
    levelsData.clear();
    for (const engine::TextAsset& asset : engine().assets().LoadAll("LevelsData")) {
        levelsData.push_back(
            std::make_shared<const LevelData>(CatalogueJson::ParseLevel(asset.text, asset.path)));
    }
    UpdateRemoteConfig();
}

void LevelDataController::UpdateRemoteConfig() {
    const GameServices& services = engine().system<GameServices>();
    for (const std::string& key : services.remoteConfig().Keys()) {
        // The text may stand anywhere in the key, not just at its start; the chapter and id come
        // from the parsed document, not from the key.
        if (key.find("level_") == std::string::npos) {
            continue;
        }
        auto text = services.RemoteValue(key);
        if (!text) {
            continue;
        }
        LevelPtr remote;
        try {
            remote = std::make_shared<const LevelData>(
                CatalogueJson::ParseLevel(*text, "remote:" + key));
        } catch (const ContentError& error) {
            engine::Log::Error("remote level \"", key, "\" ignored: ", error.what());
            continue;
        }
        // There is no early exit, so duplicates of the same level are all replaced. Only the
        // list's pointer changes: a holder of the old one, such as currentLevel, keeps the former
        // data until it looks the level up again.
        for (LevelPtr& level : levelsData) {
            if (level->chapter == remote->chapter && level->id == remote->id) {
                level = remote;
            }
        }
    }
}

LevelDataController::LevelPtr LevelDataController::GetLevelData(int chapter, int level) const {
    for (const LevelPtr& data : levelsData) {
        if (data->chapter == chapter && data->id == level) {
            return data;
        }
    }
    return nullptr;
}

bool LevelDataController::IsCompleted(int chapter, int level) const {
    const DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return false;
    }
    const LevelState* state = data->gameData->GetLevel(chapter, level);
    return state && state->completed();
}

int LevelDataController::GetTotalHotelLevels(int hotelId) const {
    return static_cast<int>(
        std::count_if(levelsData.begin(), levelsData.end(),
                      [hotelId](const LevelPtr& l) { return l->chapter == hotelId; }));
}

// Counts catalogue entries, so a completed level in the save that the catalogue lacks adds
// nothing.
int LevelDataController::GetLatestLevelDoneByHotel(int hotelId) const {
    return static_cast<int>(
        std::count_if(levelsData.begin(), levelsData.end(), [&](const LevelPtr& l) {
            return l->chapter == hotelId && IsCompleted(l->chapter, l->id);
        }));
}

int LevelDataController::GetCurrentTotalPassedLevel() const {
    return static_cast<int>(
        std::count_if(levelsData.begin(), levelsData.end(),
                      [&](const LevelPtr& l) { return IsCompleted(l->chapter, l->id); }));
}

// With an empty catalogue this asks for level 0 of chapter 1 and returns null, so callers must
// check.
LevelDataController::LevelPtr LevelDataController::GetMaxLevelData() const {
    int chapter = 1;
    for (const LevelPtr& level : levelsData) {
        chapter = std::max(chapter, level->chapter);
    }
    return GetLevelData(chapter, GetTotalHotelLevels(chapter));
}

LevelDataController::LevelPtr LevelDataController::GetLatestLevelByHotel(int hotelId) const {
    const int total = GetTotalHotelLevels(hotelId);
    for (int id = 1; id <= total; ++id) {
        if (!IsCompleted(hotelId, id)) {
            return GetLevelData(hotelId, id);
        }
    }
    return GetLevelData(hotelId, total);
}

bool LevelDataController::IsReadyToChangeWorld(int chapter) const {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(chapter) : nullptr;
    // Only the number completed matters, not which levels: with a requirement of 10, any 10 will
    // do and 9 will not. An unknown hotel gives false.
    return hotel && GetLatestLevelDoneByHotel(chapter) >= hotel->requirement;
}

LevelDataController::LevelPtr LevelDataController::GetNextIncompletedLevel(
    int hotelId, bool isCompletedHotel) const {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    auto hotelExists = [&](int id) { return hotels && hotels->GetHotelDataById(id) != nullptr; };
    auto firstNotCompleted = [&](int hotel) -> LevelPtr {
        const int total = GetTotalHotelLevels(hotel);
        for (int id = 1; id <= total; ++id) {
            if (!IsCompleted(hotel, id)) {
                // A number the catalogue lacks is skipped here instead of ending the search with
                // null.
                if (LevelPtr level = GetLevelData(hotel, id)) {
                    return level;
                }
            }
        }
        return nullptr;
    };

    // Moves past each following hotel whose first level is done, then offers level 1 of the one
    // after. From hotel 1, with level 1 done in hotel 2 but not in hotel 3, it stops at 2 and
    // returns hotel 3's first level. If there is no further hotel, the first unfinished level of
    // the hotel reached is used.
    if (isCompletedHotel) {
        int hotel = hotelId;
        while (hotelExists(hotel + 1) && IsCompleted(hotel + 1, 1)) {
            ++hotel;
        }
        if (LevelPtr next = GetLevelData(hotel + 1, 1)) {
            return next;
        }
        if (LevelPtr level = firstNotCompleted(hotel)) {
            return level;
        }
    } else {
        // Searches upwards only; unfinished levels in hotels before hotelId are not considered.
        LevelPtr max = GetMaxLevelData();
        const int lastHotel = max ? max->chapter : hotelId;
        for (int hotel = hotelId; hotel <= lastHotel; ++hotel) {
            if (LevelPtr level = firstNotCompleted(hotel)) {
                return level;
            }
        }
    }
    // Reached when the search found nothing left to play: the last level is offered again, or null
    // if there is none.
    return GetMaxLevelData();
}

// Starts from the highest hotel with a completed level, or 1 for a new save, and moves on by one
// if that hotel's requirement is met and the next exists. With 12 levels, a requirement of 10 and
// 10 done, the player is sent to the next hotel, past the two left over.
LevelDataController::LevelPtr LevelDataController::GetLatestLevel() const {
    const DataController* data = DataController::Instance(engine());
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    int chapter = 0;
    if (data && data->gameData) {
        for (const LevelState& state : data->gameData->levels) {
            if (state.completed()) {
                chapter = std::max(chapter, state.chapterId);
            }
        }
    }
    if (chapter == 0) {
        chapter = 1;
    }
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(chapter) : nullptr;
    if (hotel && GetLatestLevelDoneByHotel(chapter) >= hotel->requirement &&
        hotels->GetHotelDataById(chapter + 1)) {
        ++chapter;
    }
    return GetNextIncompletedLevel(chapter, false);
}

}  // namespace velmora
