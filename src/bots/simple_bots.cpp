/*
 * Gathers every target of a snapshot into one list and draws a single index, so with n entries
 * each has a chance of 1 in n; a phase other than "Playing" yields no tap.
 */
#include "bots/simple_bots.hpp"

#include "engine/random/random.hpp"
#include "level/level_snapshot.hpp"

namespace velmora {

std::vector<BotTap> RandomBot::Decide(const LevelSnapshot& level, engine::Random& random) {
    if (level.phase != "Playing") {
        return {};
    }
    std::vector<BotTap> tappable;
    for (const auto& station : level.stations) {
        tappable.push_back({station.screen, station.name});
    }
    for (const auto& line : level.lines) {
        if (line.screen) {
            tappable.push_back({*line.screen, line.name});
        }
    }
    if (level.clerk) {
        for (const auto& slot : level.clerk->handSlots) {
            tappable.push_back({slot.screen, slot.name});
        }
    }
    // Nothing to index: the draw below needs at least one entry.
    if (tappable.empty()) {
        return {};
    }
    return {tappable[random.Below(static_cast<std::uint32_t>(tappable.size()))]};
}

}  // namespace velmora
