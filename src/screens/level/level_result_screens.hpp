#pragma once

#include <cstdint>

#include "screens/level/level_screen_states.hpp"

namespace velmora {

struct LevelData;

// The coins a won level earns: its coins, 2 a like, 5 a happy or served guest and 50 a condition
// kept, times `multiply`.
std::int32_t LevelReward(const GameController& controller, int multiply = 1);

// Shared by the win and lose screens: the level's counters against its objective.
class LevelResultScreen : public LevelScreenState {
protected:
    void ShowCounters(GameController& controller) const;
};

// The win screen: the level's counters and its reward. Continue records the win at once (the
// level passed in the save, the reward's coins, a heart back, the hotel's next level as the
// current one), saves and goes to the menu.
class WinScreen : public LevelResultScreen {
public:
    std::int32_t reward() const { return reward_; }
    void ClickContinue();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RecordWin(const LevelData& level);
    std::int32_t reward_ = 0;
    bool continued_ = false;
};

// The lose screen: the counters against the objective and what went wrong; retry goes back to the
// menu, where the same level is offered again.
class LoseScreen : public LevelResultScreen {
public:
    // What the lobby reads as the last level's coin reward after a loss.
    static constexpr std::int32_t kLostCoinGain = -9;

    void ClickRetry();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool retried_ = false;
};

}  // namespace velmora
