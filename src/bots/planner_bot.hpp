#pragma once

#include "bots/bot_policy.hpp"
#include "level/level_snapshot.hpp"

namespace velmora {

// Plays as a steady player does. The reception's jobs are queued as soon as they come (check out
// the head of the out line, check in the head of the line to the room it asked for); the rooms'
// jobs are given one at a time once the clerk has nothing queued: hand over what a room waits
// for, else fetch what an occupied room ordered (first the input a machine makes it from), else
// the cleaning kit for a dirty room. It reads only the level's snapshot and acts only by taps.
class PlannerBot : public BotPolicy {
public:
    // Frames between two looks at the level (a quarter of a second: a quick but human pace).
    static constexpr int kIdleFrames = 15;
    static constexpr int kBusyFrames = 15;

    BotPolicyKind kind() const override { return BotPolicyKind::Planner; }
    std::vector<BotTap> Decide(const LevelSnapshot& level, engine::Random& random) override;
    int idleFrames() const override { return kIdleFrames; }
    int busyFrames() const override { return kBusyFrames; }

private:
    // The station the clerk goes to next to come by `item`, or null when none can make it.
    static const LevelSnapshot::Station* NextStationFor(const LevelSnapshot& level, int item,
                                                        int depth = 0);
};

}  // namespace velmora
