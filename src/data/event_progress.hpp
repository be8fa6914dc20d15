#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// Saved progress of one live event.
struct EventProgress {
    std::int32_t id = 0;
    std::int32_t progress = 0;                 // reputation points
    std::int32_t milestone = 0;                // highest milestone reached, never decreases
    std::vector<std::int32_t> rewardProgress;  // milestones whose rewards were claimed
    std::int32_t lifeTime = 0;                 // seconds
    double firstSpawn = 0;                     // local-clock stamp seconds
    bool isDone = false;

    EventProgress() = default;
    // `lifeTimeHours` is given in hours and stored in seconds.
    EventProgress(std::int32_t eventId, std::int32_t startProgress, std::int32_t lifeTimeHours,
                  double spawnStamp)
        : id(eventId),
          progress(startProgress),
          lifeTime(lifeTimeHours * 3600),
          firstSpawn(spawnStamp) {}

    bool operator==(const EventProgress&) const = default;
};

}  // namespace velmora
