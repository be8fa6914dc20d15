#pragma once

#include "bots/bot_policy.hpp"

namespace velmora {

// Taps nothing: the level plays out by itself.
class IdleBot : public BotPolicy {
public:
    BotPolicyKind kind() const override { return BotPolicyKind::Idle; }
    std::vector<BotTap> Decide(const LevelSnapshot&, engine::Random&) override { return {}; }
    int idleFrames() const override { return 30; }
    int busyFrames() const override { return 30; }
};

// About twice a second taps one thing drawn uniformly from everything tappable in the level: the
// stations, the two reception lines and the clerk's hand slots.
class RandomBot : public BotPolicy {
public:
    static constexpr int kFramesBetweenTaps = 30;  // half a second at 60 frames a second

    BotPolicyKind kind() const override { return BotPolicyKind::Random; }
    std::vector<BotTap> Decide(const LevelSnapshot& level, engine::Random& random) override;
    int idleFrames() const override { return kFramesBetweenTaps; }
    int busyFrames() const override { return kFramesBetweenTaps; }
};

}  // namespace velmora
