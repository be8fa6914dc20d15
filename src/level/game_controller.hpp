#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/singleton.hpp"
#include "engine/time/date_time.hpp"
#include "engine/time/freeze.hpp"
#include "level/i_level_counters.hpp"

namespace engine {
class ScreenMachine;
}

namespace velmora {

struct LevelData;

// Runs one level from start to result: the level start (boosts used, spawning started, the start
// published), the play phase that watches the time limit, the guest count and the conditions, the
// violation and second-chance hand-off, and the level end with its bookkeeping in the save and the
// switch to the result screen. Owns the level's counters, which guests and stations add to and
// nobody else resets. One per level scene.
class GameController : public engine::Singleton<GameController>, public ILevelCounters {
public:
    // Where the loop stands.
    enum class Phase : std::int32_t {
        Idle = 0,                  // scene loaded, loop not started
        Starting = 1,              // level-start routine
        Playing = 2,               // play routine
        ViolationShown = 3,        // play stopped without success, reason on screen
        AwaitingSecondChance = 4,  // second-chance screen open
        Ending = 5,                // level-end routine
        Result = 6,                // win or lose screen shown
    };
    static constexpr double kViolationSeconds = 3;    // real time the stop reason is shown
    static constexpr double kResultDelaySeconds = 2;  // game time from OnWinGame to the screen
    static constexpr double kTimeOutWarnSeconds = 2;  // remaining time that plays the warning
    static constexpr int kMaxRetries = 5;             // failed play phases that still get an offer

    // Sounds (clips of content/Audio/clips.json); the level scene may choose others.
    std::string timeOutClip = "timer_warning";
    std::string objectiveGainClip = "star";
    std::string endGameClip = "level_win";
    engine::Ref<engine::ScreenMachine> mainStateMachine;
    engine::Ref<engine::ScreenMachine> subStateMachine;

    // Counters, zero at scene start.
    std::int32_t coinGain = 0;
    std::int32_t servedGain = 0;
    std::int32_t likeGain = 0;
    std::int32_t happyGain = 0;
    std::int32_t guestOut = 0;
    std::int32_t throwCount = 0;
    std::int32_t noServeCount = 0;
    std::int32_t violatedId = -1;
    std::int32_t retryCount = 0;
    std::int32_t bonusCustomer = 0;
    std::int32_t bonusTime = 0;  // seconds
    bool waitForSecondChance = false;
    std::shared_ptr<const LevelData> currentLevel;

    // Whether the second-chance screen offers an advert instead of gems; set by that screen.
    std::function<bool()> shouldShowSecondChanceWithVideo;

    // Starts the loop; called once by the play screen (later calls do nothing).
    void StartGameLoop();
    std::int32_t GetObjectiveGain() const;
    bool LimitReach() const;
    bool IsConditionViolate();
    void SecondChance();
    void AddCustomerAndTime(int totalCustomer, int totalTime);
    void OnPlayerCloseSecondChancePanel();

    double RemainTime() const;  // seconds
    // The remaining time as the loop compares it: the level's limit with its bonus, less the game
    // time since the level started (the whole limit before then).
    engine::Micros RemainMicros() const;
    double TotalTime() const;  // seconds
    int TotalCustomers() const;
    int TotalConditions() const;
    double startTimeStamp() const;  // game seconds at level start

    Phase phase() const { return phase_; }
    // The outcome, decided once just before OnGameEnd; empty until then.
    std::optional<bool> won() const { return won_; }
    // Whether play is frozen for the violation and second-chance screens now.
    bool holdsFreeze() const { return freeze_.held(); }
    // The level's name in reports: hotel and level joined by '_' ("1_3"); "" without a level.
    std::string LevelName() const;

    // ILevelCounters
    void AddCoinGain(int coins) override { coinGain += coins; }
    void AddLikeGain(int count) override { likeGain += count; }
    void AddHappyGain(int count) override { happyGain += count; }
    void AddGuestOut(int count) override { guestOut += count; }
    void AddNoServeCount(int count) override { noServeCount += count; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine GameLoop();
    engine::Routine LevelStart();
    engine::Routine Play();
    engine::Routine LevelEnd();

    // The violation and second-chance hand-off after a play phase that ended without success;
    // sets resumePlay_ when the player took the offer and play can go on.
    engine::Routine OfferSecondChance();
    void TrackLevel(const std::string& value, int number) const;
    bool ObjectiveReached() const;

    Phase phase_ = Phase::Idle;
    std::optional<bool> won_;
    engine::Micros startMicros_ = 0;
    bool loopStarted_ = false;
    bool started_ = false;       // the level-start stamp is taken
    bool resumePlay_ = false;    // the last hand-off ended with play going on
    engine::FreezeHold freeze_;  // held while the violation or second-chance screen is up
};

}  // namespace velmora
