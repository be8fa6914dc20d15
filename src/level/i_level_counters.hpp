#pragma once

namespace velmora {

// The level's counters as a guest moves them. The level loop owns and resets them; a guest only
// adds what its service earned or lost.
class ILevelCounters {
public:
    virtual ~ILevelCounters() = default;

    virtual void AddCoinGain(int coins) = 0;
    virtual void AddLikeGain(int count) = 0;
    virtual void AddHappyGain(int count) = 0;
    // Patience lost while waiting to enter or in a reception line.
    virtual void AddGuestOut(int count) = 0;
    // Patience lost anywhere else.
    virtual void AddNoServeCount(int count) = 0;
};

}  // namespace velmora
