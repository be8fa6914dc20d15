#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.hpp"

namespace engine {
class Random;
}

namespace velmora {

struct LevelSnapshot;

// How a bot plays.
enum class BotPolicyKind {
    Planner,  // a skilled player: checks in, serves, cleans and checks out in a sensible order
    Random,   // taps a uniformly random tappable thing about twice a second
    Idle,     // taps nothing
};

// The stream of the engine's random source the bots draw from: seeded like the game, but never
// shifting the game's own draws.
inline constexpr std::uint64_t kBotRandomStream = 0xb07;

std::string_view BotPolicyName(BotPolicyKind kind);
std::optional<BotPolicyKind> BotPolicyFromName(std::string_view name);

// One tap of a bot: the screen point, and what it meant to reach (for logs and replays' notes).
struct BotTap {
    engine::Vec2 screen;
    std::string target;
};

// A player that sees the level only as the driver's state shows it and acts only by taps.
class BotPolicy {
public:
    virtual ~BotPolicy() = default;
    virtual BotPolicyKind kind() const = 0;
    // The taps of one decision, in order (the runner steps a frame between two taps); empty when
    // there is nothing worth doing now. `random` is the bot's own seeded source.
    virtual std::vector<BotTap> Decide(const LevelSnapshot& level, engine::Random& random) = 0;
    // Frames between two decisions while the last one tapped nothing, and after one that tapped.
    virtual int idleFrames() const = 0;
    virtual int busyFrames() const = 0;
};

std::unique_ptr<BotPolicy> MakeBotPolicy(BotPolicyKind kind);

}  // namespace velmora
