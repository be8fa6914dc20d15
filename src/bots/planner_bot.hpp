#pragma once

#include <string>
#include <vector>

#include "bots/bot_policy.hpp"
#include "bots/planner_parts.hpp"
#include "level/level_snapshot.hpp"

namespace velmora {

// Plays as a steady player does. The hotel's own stations on the guests' way come first (the gate
// opened for those heading to it, the fire lit and fed with logs, the garden, the stall stocked
// and selling, the taxi stand and the float storage serving their heads), then the reception's
// jobs (check out the head of the out line, check in the head of the line to the room it asked
// for). Once the clerk has nothing queued it plans the rooms' next round: what is in hand goes to
// the rooms that ordered it, and the most impatient order not in hand is fetched (the makers of
// its inputs first, a machine that works by itself loaded and emptied later, a flower taken from a
// stand and the pot's wilted one taken out and put back on the stand) and delivered in the same
// round, the most urgent order (by its clock) first; a dirty room a guest in line asked for is
// cleaned first. With nothing ordered it fetches the cleaning kit for a dirty room, restocks the
// fire and the stall, and runs the blender and the stew pot ahead. It taps the candy or the magic
// hat it holds when one pays off (a guest about to be lost where that costs the level or the
// objective, several guests in their last phase, work that keeps guests waiting), a kind at
// most once in a short window. It reads only the level's snapshot and acts only by taps.
class PlannerBot : public BotPolicy {
public:
    // Seconds of level time during which a station the clerk was sent to is not sent for again:
    // the walk there shows nowhere on screen.
    static constexpr double kSentSeconds = 6;

    // Frames between two looks at the level (a quarter of a second: a quick but human pace).
    static constexpr int kIdleFrames = 15;
    static constexpr int kBusyFrames = 15;

    BotPolicyKind kind() const override { return BotPolicyKind::Planner; }
    std::vector<BotTap> Decide(const LevelSnapshot& level, engine::Random& random) override;
    int idleFrames() const override { return kIdleFrames; }
    int busyFrames() const override { return kBusyFrames; }

private:
    struct Sent {
        std::string station;
        double remainTime = 0;  // the level's time left when the clerk was sent, seconds
    };
    std::vector<Sent> sent_;
    planner::BoostUses boostUses_;
};

}  // namespace velmora
