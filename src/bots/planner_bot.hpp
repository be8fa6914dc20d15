#pragma once

#include "bots/bot_policy.hpp"
#include "level/level_snapshot.hpp"

namespace velmora {

// Plays as a steady player does. The reception's jobs are queued as soon as they come (check out
// the head of the out line, check in the head of the line to the room it asked for). Once the
// clerk has nothing queued it plans the rooms' next round: what is in hand goes to the rooms that
// ordered it, and the most impatient order not in hand is fetched (the makers of its inputs
// first) and delivered in the same round; a free hand with nothing ordered fetches the cleaning
// kit for a dirty room. It reads only the level's snapshot and acts only by taps.
class PlannerBot : public BotPolicy {
public:
    // Frames between two looks at the level (a quarter of a second: a quick but human pace).
    static constexpr int kIdleFrames = 15;
    static constexpr int kBusyFrames = 15;

    BotPolicyKind kind() const override { return BotPolicyKind::Planner; }
    std::vector<BotTap> Decide(const LevelSnapshot& level, engine::Random& random) override;
    int idleFrames() const override { return kIdleFrames; }
    int busyFrames() const override { return kBusyFrames; }
};

}  // namespace velmora
