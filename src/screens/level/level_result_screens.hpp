#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/routine/routine.hpp"
#include "screens/level/level_screen_states.hpp"

namespace velmora {

enum class AdResult;
struct LevelData;

// The coins a won level earns: its coins, 2 a like, 5 a happy or served guest and 50 a condition
// of the level, times `multiply`; computed in 64 bits and clamped to 0 .. the coin cap.
std::int32_t LevelReward(const GameController& controller, int multiply = 1);

// The win screen: the level's tally counting up (coins, likes, happy and served guests, the
// conditions kept), doubled once by a rewarded advert. The win is recorded in the save as soon as
// the screen shows, so that a game killed here keeps it; the reward is left to the lobby, which
// pays it on arrival (it keys on the level just passed), so nothing is paid twice.
//
// Layout under the state's object: Window/Title, Window/LevelText, Window/TotalCoin, the rows
// Window/Likes|Happy|Served each with a Gain number, Window/Conditions/Condition_<k> (the row's
// picture; children: the condition's icon, a coin icon, the Number text), Window/X2RewardButton
// (optional) and Window/WinContinueButton.
class WinState : public LevelScreenState {
public:
    static constexpr const char* kAdsName = "winDouble";  // advert placement of the doubling
    static constexpr int kConditions = 3;
    static constexpr std::array<const char*, kConditions> kConditionSprites{
        "icon_star", "icon_star", "icon_star"};
    static constexpr std::array<const char*, kConditions> kConditionOffSprites{
        "icon_star_empty", "icon_star_empty", "icon_star_empty"};
    static constexpr std::int32_t kConditionBonusMultiplier = 50;  // coins a condition kept
    static constexpr double kGuardSeconds = 1;          // real time a press ignores the next
    static constexpr double kCountDelaySeconds = 0.25;  // real time before the counts run
    static constexpr double kTotalCountSeconds = 1.25;
    static constexpr double kCountSeconds = 1;
    static constexpr double kLeaveSeconds = 0.15;       // real time from Continue to the load
    static constexpr double kRewardDelaySeconds = 0.1;  // real time after an advert's reward
    // Real time from the screen's opening to the question whether an interstitial shows.
    static constexpr double kInterstitialDelaySeconds = 0.25;

    void ClickContinue();
    void ClickAd();
    // The buttons of the tutorial levels, which go to `sceneName` saving first. The first one
    // pays the reward at once instead of through the lobby: the level passed, its coins, a heart
    // back and the hotel's second level as the current one.
    void OnClickTutorialContinue(const std::string& sceneName);
    void OnClickMenuTutorialContinue(const std::string& sceneName);

    // The shown values (they count up to the tally).
    std::int32_t totalCoin() const { return totalCoin_; }
    std::int32_t likeToCoin() const { return likeToCoin_; }
    std::int32_t happyToCoin() const { return happyToCoin_; }
    std::int32_t servedToCoin() const { return servedToCoin_; }
    // The reward of the tally, as handed to the lobby.
    std::int32_t reward() const { return reward_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitiatePanel(int multiply);
    void RecordWin(const LevelData& level);
    void SlideContinue();
    void OnAdFinished(AdResult result);
    engine::Routine AskInterstitial();
    void EnsureInterstitialAsked();
    engine::Routine EarnReward();
    engine::Routine Leave();
    bool AcceptPress();
    void GrantTutorialReward();
    engine::Routine LeaveTo(std::string sceneName);
    void SetX2Interactable(bool interactable) const;
    void ShowCount(const std::string& path, std::int32_t value) const;

    std::int32_t totalCoin_ = 0;
    std::int32_t likeToCoin_ = 0;
    std::int32_t happyToCoin_ = 0;
    std::int32_t servedToCoin_ = 0;
    std::array<std::int32_t, kConditions> conditionShown_{};
    std::int32_t reward_ = 0;
    double timeStamp_ = -std::numeric_limits<double>::infinity();  // real seconds
    bool interstitialAsked_ = false;  // the win's interstitial has had its turn on this showing
    bool doubled_ = false;
    bool adShowing_ = false;
    bool leaving_ = false;
};

// The lose screen: the objective reached so far against its target and the broken condition if
// any; retry and quit both go back to the lobby, whose play button offers the same level again.
class LoseState : public LevelScreenState {
public:
    // What the lobby reads as the last level's coin reward after a loss.
    static constexpr std::int32_t kLostCoinGain = -9;
    static constexpr double kGuardSeconds = 1;     // real time a press ignores the next
    static constexpr double kLeaveSeconds = 0.25;  // real time from the press to the load

    void ClickRetry();
    void ClickQuit();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Leave();
    engine::Routine LeaveRoutine();
    double timeStamp_ = -std::numeric_limits<double>::infinity();  // real seconds
    bool leaving_ = false;
};

}  // namespace velmora
