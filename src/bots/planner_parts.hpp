#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level/level_snapshot.hpp"

// The pieces the planner builds its rounds from: what is in hand, where an item comes from, and
// the hotel's own stations on the guests' way. They read only the level's snapshot.
namespace velmora::planner {

using Station = LevelSnapshot::Station;

// The items in hand, as a plan uses them up.
struct Hands {
    int items[2]{};
    bool Holds(int item) const { return item > 0 && (items[0] == item || items[1] == item); }
    int Free() const { return (items[0] == 0 ? 1 : 0) + (items[1] == 0 ? 1 : 0); }
    void Take(int item);
    void Give(int item);
};

// The stations the clerk visits, in order, to come by an item, and whether the item is in hand
// at the end (a machine that works by itself or hands its product to a pick-up point does not
// give it to the clerk at once: the item is fetched on a later round).
struct Fetch {
    std::vector<const Station*> stops;
    bool inHand = true;
    bool empty() const { return stops.empty(); }
};

// How to come by `item` with `hands`: a pick-up point that has it, a flower stand holding it, a
// dispenser handing it out, or its maker (the maker of a missing input first). Empty when nothing
// can give it now (a machine still working on it, no stand with a fresh flower left).
Fetch FetchItem(const LevelSnapshot& level, int item, const Hands& hands, int depth = 0);

// A station that hands `item` out for the asking: a dispenser such as the linen closet.
const Station* Dispenser(const LevelSnapshot& level, int item);

// The first open station of `kind`, or null.
const Station* StationOfKind(const LevelSnapshot& level, const char* kind);

// The refill point that restocks `station`, or null.
const Station* RefillPointOf(const LevelSnapshot& level, const Station& station);

// The flower pot of the room named `room`, or null.
const Station* PotOfRoom(const LevelSnapshot& level, const std::string& room);

// An open flower stand holding nothing, other than those in `taken`, or null.
const Station* EmptyStand(const LevelSnapshot& level, const std::vector<const Station*>& taken);

// The stations of the hotel's own kinds on the guests' way (the gate, the fire, the garden, the
// stall, the taxi stand and the float storage) that need the clerk now, with what to visit first
// (logs for the fire, souvenirs for the stall). `hands` is used up by what the plan carries;
// `recent` names stations already sent for and not to be sent for again yet.
std::vector<const Station*> ServeGuestStations(const LevelSnapshot& level, Hands& hands,
                                               const std::vector<std::string>& recent);

// Restocks of the fire and the stall before anyone waits at them, when the clerk has nothing
// more pressing and a hand free.
std::vector<const Station*> RestockAhead(const LevelSnapshot& level, Hands& hands,
                                         const std::vector<std::string>& recent);

// A machine whose items wait at a pick-up point or that works by itself (the blender, the stew
// pot) run ahead while nothing is asked of the clerk: its items are ready when a room orders
// them. Empty when every such machine is busy or stocked, or nothing can be brought to it now.
std::vector<const Station*> LoadAhead(const LevelSnapshot& level, const Hands& hands,
                                      const std::vector<std::string>& recent);

// The in-level boosts. The candy restarts every waiting guest's patience and every room order's
// clock; the magic hat tidies every dirty room and finishes every station's work at once. Each
// is worth a tap only while something rides on it: a guest about to be lost where a lost guest
// costs the level (or the objective is still to reach), several guests in their last phase or
// about to lose a like the objective counts, or work that keeps guests waiting.
struct BoostUses {
    // The level's time left when each kind was last tapped, seconds; none yet.
    std::optional<double> candyAt;
    std::optional<double> magicAt;
};

// Seconds of level time after a use of a kind during which that kind is not tapped again: its
// effect shows on the next looks, and a stale look must not spend a second one.
inline constexpr double kBoostWindowSeconds = 12;
// Seconds of patience left at which a guest or an order counts as about to be lost: a few of the
// planner's looks, too little for the clerk to come round in time.
inline constexpr float kCandyLastSeconds = 2.5f;
// Seconds of patience left, in the last phase, at which work still to be done (a dirty room the
// guest asked for, the order's item still being made) is finished by the hat: enough for the
// clerk to check the guest in or carry the item over.
inline constexpr float kMagicLeadSeconds = 9;
// Guests and orders in their last phase at once that are worth one candy by themselves.
inline constexpr int kSeveralInRed = 3;
// Guests past the first phase of a wait on a level counting likes that are worth one candy: it
// gives them back their like. On a level counting happy guests one still happy is worth it: its
// happiness is lost for good when that wait ends, and such levels ask for only a few.
inline constexpr int kSeveralLikes = 2;
inline constexpr int kHappyAtStake = 1;
// Dirty rooms and stations mid-work at once that, with guests waiting on them, are worth a hat.
inline constexpr int kSeveralAtWork = 3;

// The boost button worth tapping now (shown, with stock, out of its kind's window), or null.
const LevelSnapshot::BoostButton* BoostWorthUsing(const LevelSnapshot& level,
                                                  const BoostUses& uses);

}  // namespace velmora::planner
