#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/boost_type.hpp"
#include "data/level_data.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// The levels of the catalogue and every progression question (which level comes next, whether
// the next hotel opens), answered from the catalogue and the player's save. Also carries the small
// state that travels between the lobby and a level.
class LevelDataController : public engine::Singleton<LevelDataController> {
public:
    using LevelPtr = std::shared_ptr<const LevelData>;

    LevelDataController() { persistent_ = true; }

    std::vector<LevelPtr> levelsData;  // load order
    LevelPtr currentLevel;             // the level the lobby will start, or the one being played
    LevelPtr latestPassLevel;          // the level just won, consumed by the lobby
    std::int32_t totalCoinGain = 0;    // coins the last win earned
    std::vector<BoostType> boosts;     // boosts chosen for the next level
    // The hotel the lobby shows; kept here (not in the lobby) because it outlives the lobby scene:
    // the level screens read it, and levels are started from the hotel on show.
    std::int32_t worldIndex = 1;
    // Whether a heart was spent to start currentLevel (not on the direct load of the first levels,
    // nor while unlimited energy ran): only then does a win give it back.
    bool heartSpent = false;

    // Replaces every loaded level whose chapter and id match a remote value under a key containing
    // "level_". A remote level matching no shipped level is ignored; a malformed one is logged and
    // ignored.
    void UpdateRemoteConfig();

    LevelPtr GetLevelData(int chapter, int level) const;
    int GetTotalHotelLevels(int hotelId) const;
    int GetLatestLevelDoneByHotel(int hotelId) const;
    int GetCurrentTotalPassedLevel() const;
    // The last level of the highest hotel.
    LevelPtr GetMaxLevelData() const;
    // The hotel's first level not completed, else its last level.
    LevelPtr GetLatestLevelByHotel(int hotelId) const;
    bool IsReadyToChangeWorld(int chapter) const;
    LevelPtr GetNextIncompletedLevel(int hotelId, bool isCompletedHotel) const;
    // The level the player should play next.
    LevelPtr GetLatestLevel() const;
    void InitCurrentLevel() { currentLevel = GetLatestLevel(); }

    // Whether the save marks the level completed (false without a loaded save).
    bool IsCompleted(int chapter, int level) const;

protected:
    void OnRegistered() override;
};

}  // namespace velmora
