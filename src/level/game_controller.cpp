/*
 * Holds the level's rules and counters that the loop's routines consult: time left, guests
 * finished, objective gained and conditions broken. OnEnable supplies the level, then
 * StartGameLoop starts the routine once. While a second-chance offer is open the loop waits on
 * waitForSecondChance; the methods that answer the offer clear it, and the loop then checks the
 * limits again to decide whether play goes on.
 */
#include "level/game_controller.hpp"

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "level/customer_factory.hpp"

namespace velmora {

void GameController::OnEnable() {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    // A level set beforehand is kept when the controller has none to give.
    if (levels && levels->currentLevel) {
        currentLevel = levels->currentLevel;
    }
    if (!currentLevel) {
        engine::Log::Warn("GameController: no current level; the level cannot be played");
    }
}

void GameController::OnDisable() {
    // The loop's routines stop with the object; a screen's freeze must not outlive it.
    freeze_.Release();
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnChangeScene));
    }
}

void GameController::StartGameLoop() {
    if (loopStarted_) {
        return;
    }
    // The loop's routines read currentLevel without checking it, so none may start without a
    // level.
    if (!currentLevel) {
        engine::Log::Error("GameController: StartGameLoop without a current level");
        return;
    }
    if (!isActiveAndEnabled()) {
        engine::Log::Warn("GameController: StartGameLoop while inactive");
        return;
    }
    // Set only after the checks pass, so a refused call can be repeated later.
    loopStarted_ = true;
    StartRoutine(GameLoop());
}

std::int32_t GameController::GetObjectiveGain() const {
    if (!currentLevel) {
        return 0;
    }
    // The level's objectiveId picks which counter is measured against its target; an unknown id
    // counts as zero gain.
    switch (currentLevel->objectiveId) {
        case 0:
            return coinGain;
        case 1:
            return likeGain;
        case 2:
            return happyGain;
        case 3:
            return servedGain;
        default:
            return 0;
    }
}

bool GameController::ObjectiveReached() const {
    return currentLevel && GetObjectiveGain() >= currentLevel->objective;
}

engine::Micros GameController::RemainMicros() const {
    const engine::Micros total = engine::SecondsToMicros(TotalTime());
    if (!started_) {
        return total;
    }
    // With a limit of 60 s, a bonus of 10 s, a start at 5 s and the clock at 25 s, this gives 5 +
    // 70 - 25 = 50 s. It goes negative once time is up, and a bonus added during play extends it
    // at once.
    return startMicros_ + total - time().gameMicros();
}

double GameController::RemainTime() const {
    return engine::MicrosToSeconds(RemainMicros());
}

double GameController::TotalTime() const {
    const double limit = currentLevel ? currentLevel->limitTime : 0;
    return limit + bonusTime;
}

int GameController::TotalCustomers() const {
    const int listed = currentLevel ? static_cast<int>(currentLevel->customers.size()) : 0;
    return listed + bonusCustomer;
}

int GameController::TotalConditions() const {
    return currentLevel ? static_cast<int>(currentLevel->conditions.size()) : 0;
}

double GameController::startTimeStamp() const {
    return engine::MicrosToSeconds(startMicros_);
}

// Either time or guests can end play. Without a factory only time counts; with one, a total of
// zero guests is reached immediately.
bool GameController::LimitReach() const {
    if (RemainMicros() <= 0) {
        return true;
    }
    const CustomerFactory* factory = CustomerFactory::Instance(engine());
    return factory && factory->totalCompletedCustomer >= TotalCustomers();
}

bool GameController::IsConditionViolate() {
    if (!currentLevel) {
        return false;
    }
    bool violated = false;
    // The scan does not stop at the first broken condition, so violatedId ends as the last one in
    // the level's order: conditions {0, 2} with guestOut 1 and noServeCount 1 give 2. When nothing
    // is broken, violatedId keeps its earlier value.
    for (const std::int32_t condition : currentLevel->conditions) {
        std::int32_t count = 0;
        switch (condition) {
            case 0:
                count = guestOut;
                break;
            case 1:
                count = throwCount;
                break;
            case 2:
                count = noServeCount;
                break;
            default:
                break;
        }
        if (count > 0) {
            violatedId = condition;
            violated = true;
        }
    }
    return violated;
}

// Zeroes the three counters that conditions are judged by, so the loop's recheck finds no
// violation. retryCount stays, since it limits how many offers are made.
void GameController::SecondChance() {
    noServeCount = 0;
    guestOut = 0;
    throwCount = 0;
    waitForSecondChance = false;
}

void GameController::AddCustomerAndTime(int totalCustomer, int totalTime) {
    waitForSecondChance = false;
    // Both totals rise before the loop's recheck, which lets a level stopped by time or guest
    // count go on.
    bonusCustomer += totalCustomer;
    bonusTime += totalTime;
    if (CustomerFactory* factory = CustomerFactory::Instance(engine())) {
        factory->SpawnCustomers(totalCustomer);
    }
}

void GameController::OnPlayerCloseSecondChancePanel() {
    // Declining changes no counter or bonus, so the recheck still finds what stopped play and the
    // level ends.
    waitForSecondChance = false;
}

std::string GameController::LevelName() const {
    if (!currentLevel) {
        return "";
    }
    return std::to_string(currentLevel->chapter) + "_" + std::to_string(currentLevel->id);
}

void GameController::HashState(engine::StateHasher& hasher) const {
    // The outcome is hashed as 0 undecided, 1 lost, 2 won, keeping an open level distinct from a
    // lost one.
    hasher.Int(static_cast<std::int64_t>(phase_)).Int(won_ ? (*won_ ? 2 : 1) : 0);
    hasher.Int(coinGain).Int(servedGain).Int(likeGain).Int(happyGain);
    hasher.Int(guestOut).Int(throwCount).Int(noServeCount).Int(violatedId);
    hasher.Int(retryCount).Int(bonusCustomer).Int(bonusTime).Bool(waitForSecondChance);
    hasher.Int(startMicros_).Bool(freeze_.held());
}

}  // namespace velmora
