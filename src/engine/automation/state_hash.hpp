#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"

namespace engine {

// The parts of the state hash, each hashed on its own so that a replay that drifts can say what
// drifted first.
enum class StatePart {
    Tree,        // scenes and objects: names, tags, active flags, transforms, child counts
    Components,  // each component's type, enabled flag and HashState contribution; routines
    Save,        // the player's record, as the game registers it
    Settings,    // every persistent setting
    Clock,       // tick, game and real time, time scale, wall clock
    Random,      // the seeded generator's state
};
inline constexpr int kStatePartCount = 6;

const char* ToString(StatePart part);
std::optional<StatePart> StatePartFromString(std::string_view name);

// One reading of the state hash: a hash per part and the tick it was taken at.
struct StateHash {
    std::int64_t tick = 0;
    std::array<std::uint64_t, kStatePartCount> parts{};

    std::uint64_t part(StatePart p) const { return parts[static_cast<int>(p)]; }
    // The parts folded into one value.
    std::uint64_t combined() const;
    // The first part (in declaration order) that differs from `other`, if any.
    std::optional<StatePart> FirstDifference(const StateHash& other) const;

    // 16 lowercase hexadecimal digits; the inverse refuses anything else.
    static std::string Hex(std::uint64_t value);
    static std::optional<std::uint64_t> ParseHex(std::string_view text);

    bool operator==(const StateHash&) const = default;
};

struct StateHashOptions {
    // Whether the wall clock (UTC and local offset) is part of the clock. A session on the
    // system clock reads a wall clock that no replay can reproduce tick for tick.
    bool wallClock = true;
};

// State the engine cannot see for itself (the player's record) reaches the hash through sources
// the game registers. Reached as engine.system<StateHashSources>().
class StateHashSources : public EngineSystem {
public:
    using Source = std::function<void(StateHasher&)>;

    explicit StateHashSources(Engine&) {}

    // Adds `source` to `part`; sources of one part run in the order they were added.
    int Add(StatePart part, Source source);
    void Remove(int id);
    void Contribute(StatePart part, StateHasher& hasher) const;

private:
    struct Entry {
        int id;
        StatePart part;
        Source source;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

// The hash of everything that decides play, taken now.
StateHash ComputeStateHash(Engine& engine, const StateHashOptions& options = {});

}  // namespace engine
