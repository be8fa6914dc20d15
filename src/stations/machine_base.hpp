#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "core/vek_message_type.hpp"
#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/time/date_time.hpp"
#include "level/command.hpp"
#include "level/i_work_station.hpp"
#include "stations/machine_states.hpp"

namespace velmora {

class AssistantCharacter;
class CommandIndexTag;
class RoundClockController;
struct HelperData;
struct MachineData;

// What the driver's `state` and the tests read of a station.
struct StationReport {
    std::string kind;   // the station's class, "KebabMachine"
    std::string state;  // "Standby", "Working", "Completed"; a room's "Idle", "Occupied", "Dirt"
    int stock = 0;      // finished items waiting on the station
    int capacity = 0;   // places for finished items (0: none)
    float workFraction = 0;  // the work clock's progress, 0..1 (0 when none runs)
    int order = -1;          // a room's order on show, -1 when none
    // Stations with a queue of their own: guests standing in it, guests assigned to it (still
    // walking there included), and whether its head stands at the head place.
    int queued = 0;
    int assigned = 0;
    bool headAtPlace = false;
    int heldItem = 0;  // flower pots and stands: the flower they hold, 0 none
    // Rooms: seconds the order on show has waited, and the seconds of its patience's green,
    // yellow and red phases (all 0 while no order shows).
    float orderWaited = 0;
    float orderWaitTimes[3]{};
};

// Base of every station of a level: the place the player taps to send the clerk to work. It
// initialises from the catalogue (unlocked or not at this level, work time at the saved level),
// follows the level through the bus (start, play, pause, end), turns a tap into a walk and a work
// task for the clerk, and runs the work step.
//
// Scene conventions: child 0 of the station's object is its locked look, child 1 its unlocked
// look; a TapTarget on the object raises the tap (station_parts builds both and wires the tap).
//
// Bus: Handle runs the part every station shares, then the station's hook. OnGameStart: the
// upgrade pop (when the station's setting holds 1) and timeRemain = 0. OnGamePlay: play asked
// for, workDuration and the clock choice. OnGamePause: play stopped. OnGameEnd: isPlaying false
// and nothing else; stations that stop their routines at the end call CommonGameEnd() from their
// OnGameEnd hook. isPlaying is true only between OnGameStart and OnGameEnd while play is asked for
// (OnGamePlay may arrive before OnGameStart).
class MachineBase : public engine::Component, public IWorkStation, public IMessageHandle {
public:
    static constexpr double kUpgradePopDelay = 0.25;  // seconds of game time before the pop

    int id = 0;  // catalogue id: a MachineData id (a room's RoomData id)
    engine::Ref<AssistantCharacter> character;
    engine::Ref<engine::GameObject> target;  // where the clerk stands to work
    bool isMachineUnlocked = false;
    bool isPlaying = false;
    float workDurationBase = 2;  // seconds of one work step at the station's level
    float workDuration = 2;      // seconds of one work step with boosts and help applied
    float timeRemain = 0;        // seconds left of the step in progress
    bool workDone = true;        // read as isWorkDone(): false while a work step runs

    engine::Ref<RoundClockController> workClockNormal;
    engine::Ref<RoundClockController> workClockBoost;
    engine::Ref<RoundClockController> workClock;  // the one in use
    engine::Ref<CommandIndexTag> indexTag;
    std::string upgradeEffectPrefab = "fx_upgrade";  // sprite of the upgrade pop's effect
    float designUnit = 1;                            // world units of one design unit

    // IWorkStation
    void Work() override = 0;
    bool isWorkDone() const override { return workDone; }
    // Finishes the work in progress at once (also the magic hat).
    virtual void CompleteWork() = 0;
    // The tap on the station's picture.
    virtual void OnSelect() = 0;

    // 0.5 with the WorkSpeed boost chosen for the level, else 1; read live.
    float TimeMultiplier() const;
    // 2 with the DoubleCoin boost chosen for the level, else 1; read live.
    int CoinMultiplier() const;

    virtual StationReport Report() const;
    // The station's class name.
    virtual const char* KindName() const = 0;
    engine::Vec3 TargetPosition() const;
    bool upgradePopPlayed() const { return upgradePops_ > 0; }
    int upgradePopCount() const { return upgradePops_; }
    // Whether a timed work step is counting down now.
    bool stepRunning() const { return stepRunning_; }
    // The shortest work step: one frame, so that a step of zero seconds still ends.
    static constexpr engine::Micros kMinStepMicros = 1'000'000 / 60;

    void Handle(const Message& message) override;
    void HashState(engine::StateHasher& hasher) const override;

protected:
    // Subscribes Subscriptions() while active; the tap is wired by the scene builder to OnSelect.
    void OnEnable() override;
    void OnDisable() override;
    // Subscribes Subscriptions() (once) and drops them; OnEnable and OnDisable call these, and
    // stations that start at their first frame call SubscribeBus from Start.
    void SubscribeBus();
    void UnsubscribeBus();
    // Stations that ignore every message while locked answer true.
    virtual bool IgnoresMessagesWhileLocked() const { return false; }
    // The message types the station takes: by default OnGameStart, OnGamePlay, OnGamePause and
    // OnGameEnd.
    virtual std::vector<VekMessageType> Subscriptions() const;
    // Per-message handling after the common part; the common part (below) runs first.
    virtual void OnGameStart() {}
    virtual void OnGamePlay() {}
    virtual void OnGamePause() {}
    virtual void OnGameEnd() {}

    // Unlock and looks from the catalogue: isMachineUnlocked = current level id >= unlock (the
    // setting named by the id set to 1 in the level that first shows it), child 0 shown exactly
    // when locked and child 1 exactly when unlocked; if unlocked, workDurationBase from workTimes
    // at the saved level (clamped). Returns the catalogue entry, null when missing (logged).
    const MachineData* Initialise();
    // The saved level of this station's id, at least 1.
    int ItemLevel() const;
    // Index into a per-level array of `size` entries for the saved level, clamped (a content
    // error logged once when out of range); -1 when the array is empty.
    int LevelIndex(std::size_t size) const;
    const HelperData* Help() const;

    // The common bus handling; stations that differ call the parts they keep.
    void CommonGameStart();  // upgrade pop, timeRemain = 0
    void CommonGamePlay();   // isPlaying, workDuration, clock choice
    void CommonGamePause();  // not playing
    void CommonGameEnd();    // stop routines, hide the work clock (queue stations, rooms, ...)
    void ComputeWorkDuration();
    void ChooseWorkClock();
    engine::Routine UpgradePop();

    // The usual tap gates: the clerk can take two tasks, playing and unlocked.
    bool CanAcceptTap() const;
    // Appends a walk to the target (a ConditionMoveCommand with `precheck`, else a plain
    // MoveCommand, both with indexTag; `walkTo` overrides the target position) and WorkCommand.
    // A precheck that asks `check` of this station, and answers false once the station is gone.
    template <class Station>
    PrecheckDelegate OwnPrecheck(bool (Station::*check)(std::int32_t) const) {
        engine::Ref<Station> self(static_cast<Station&>(*this));
        return [self, check](std::int32_t payload) {
            const Station* station = self.get();
            return station && (station->*check)(payload);
        };
    }
    void QueueWalkAndWork(PrecheckDelegate precheck = {}, std::int32_t payload = 0);
    void QueueWalkAndWork(engine::Vec3 walkTo, PrecheckDelegate precheck, std::int32_t payload);
    // A failed step: the clerk's error sound, "Fail" and the bubble, then after `seconds` of game
    // time workDone = true.
    engine::Routine FailStep(BubbleType bubble, int itemId, double seconds);
    // Counts timeRemain down from workDuration by the frame's game time, showing workClock (the
    // cooking form when `cookingClock`, else face 1); hides the clock at the end.
    engine::Routine RunWorkClock(bool cookingClock);
    void HideWorkClock();
    void PlayClerk(const char* anim);
    void PlaySfx(const std::string& clip);

    // Starts a station's work routine, first stopping the one still running, so that a station
    // never runs two steps at once (each would hand out its own product).
    void StartWorkRoutine(engine::Routine routine);
    void StopWorkRoutine();
    bool workRoutineRunning() const;
    // Sets the step's remaining time (seconds); with `finishAtNextFrame` the step ends at its next
    // frame whatever is left (the clock shows `seconds` left until then).
    void SetTimeRemain(double seconds, bool finishAtNextFrame = false);
    // Whether OnGameStart has been seen and OnGameEnd not yet.
    bool levelRunning() const { return gameStarted_ && !gameEnded_; }
    // A content problem of this station, logged once per station and kind.
    void LogContentErrorOnce(int kind, const std::string& text) const;

private:
    void RefreshPlaying();

    std::vector<engine::Connection> subscriptions_;
    int upgradePops_ = 0;
    engine::RoutineId popRoutine_ = 0;
    engine::RoutineId workRoutine_ = 0;
    engine::Micros stepMicros_ = 0;    // length of the running step
    engine::Micros remainMicros_ = 0;  // left of the running step
    float remainShown_ = 0;            // timeRemain as the clock last wrote it
    bool finishNow_ = false;
    bool stepRunning_ = false;
    bool playRequested_ = false;
    bool gameStarted_ = false;
    bool gameEnded_ = false;
    bool unlockMarked_ = false;          // the unlock level's pop was asked for
    mutable unsigned loggedErrors_ = 0;  // bit per kind of content error already logged
};

}  // namespace velmora
