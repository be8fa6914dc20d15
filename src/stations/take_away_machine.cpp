/*
 * Turns a tap into a clerk's trip to collect an item that another station holds. The producer is
 * looked up on waking, enabling, tapping and working until it is found, then kept both as a
 * station and in its ITakeAway role. Messages only set the flags behind isPlaying. OnSelect checks
 * before queueing the trip, and Work checks stock and hands again, since both may change while the
 * clerk walks.
 */
#include "stations/take_away_machine.hpp"

#include "core/message.hpp"
#include "level/assistant_character.hpp"

namespace velmora {

void TakeAwayMachine::Awake() {
    MachineBase::Awake();
    FindProducer();
}

void TakeAwayMachine::OnEnable() {
    MachineBase::OnEnable();
    FindProducer();
}

// Returns the first station on the object that also implements ITakeAway; other stations there are
// passed over.
MachineBase* TakeAwayMachine::ProducerOn(const engine::GameObject& object) {
    for (MachineBase* station : object.GetComponents<MachineBase>()) {
        if (dynamic_cast<ITakeAway*>(station)) {
            return station;
        }
    }
    return nullptr;
}

void TakeAwayMachine::FindProducer() {
    if (producerStation_ || !productionMachineGO) {
        return;
    }
    if (MachineBase* station = ProducerOn(*productionMachineGO)) {
        producerStation_ = engine::Ref<MachineBase>(station);
        // This cast cannot fail, because ProducerOn returns only stations that passed the same
        // one.
        productionMachine = RoleRef<ITakeAway>(*dynamic_cast<ITakeAway*>(station));
    }
}

// Being const, it cannot store what it finds, so until FindProducer succeeds each call searches
// again.
MachineBase* TakeAwayMachine::producer() const {
    if (MachineBase* known = producerStation_.get()) {
        return known;
    }
    return productionMachineGO ? ProducerOn(*productionMachineGO) : nullptr;
}

std::vector<VekMessageType> TakeAwayMachine::Subscriptions() const {
    return {VekMessageType::OnGameStart, VekMessageType::OnGamePlay, VekMessageType::OnGamePause,
            VekMessageType::OnGameEnd};
}

void TakeAwayMachine::Handle(const Message& message) {
    // Only whether taps are taken: the pick-up point has no unlock, work time or pop of its own.
    // Play before the level's start (the target card) or after its end takes no taps.
    switch (message.type) {
        case VekMessageType::OnGameStart:
            levelStarted_ = true;
            break;
        case VekMessageType::OnGamePlay:
            playRequested_ = true;
            break;
        case VekMessageType::OnGamePause:
            playRequested_ = false;
            break;
        case VekMessageType::OnGameEnd:
            levelEnded_ = true;
            break;
        default:
            break;
    }
    // Start and play may arrive in either order: a play request made before the start is
    // remembered and takes effect with it. Nothing here clears levelEnded_, so a later play
    // message cannot reopen the point.
    isPlaying = playRequested_ && levelStarted_ && !levelEnded_;
}

bool TakeAwayMachine::ProducerUnlocked() const {
    const MachineBase* station = producer();
    return station && station->isMachineUnlocked;
}

bool TakeAwayMachine::CanCharacterHoldItem(int /*payload*/) const {
    return character && character->CanHoldItem();
}

void TakeAwayMachine::OnSelect() {
    FindProducer();
    // Copies the producer's lock state at the moment of the tap, as this station has none of its
    // own.
    isMachineUnlocked = ProducerUnlocked();
    if (!character || !isPlaying || !isMachineUnlocked || !character->CanAddCommand()) {
        return;
    }
    engine::Ref<TakeAwayMachine> self(this);
    QueueWalkAndWork(
        [self](std::int32_t payload) { return self && self->CanCharacterHoldItem(payload); });
}

void TakeAwayMachine::Work() {
    // Stays false on both refusals below, which return after starting a FailStep routine; only a
    // completed hand-over sets it.
    workDone = false;
    FindProducer();
    ITakeAway* source = productionMachine.get();
    if (!source || !source->HasFood()) {
        // Without a producer there is no item to name, so the id is 0.
        StartWorkRoutine(FailStep(BubbleType::MISSING, source ? source->GetItemId() : 0, 1.0));
        return;
    }
    if (!CanCharacterHoldItem(0)) {
        StartWorkRoutine(FailStep(BubbleType::FULLHAND, 0, 1.0));
        return;
    }
    source->OnTakingItem(*character);
    workDone = true;
}

StationReport TakeAwayMachine::Report() const {
    StationReport report = MachineBase::Report();
    report.kind = KindName();
    report.state = MachineStateName(MachineStates::Standby);
    report.stock = 0;
    if (const MachineBase* station = producer()) {
        report.stock = station->Report().stock;
    }
    report.capacity = 0;
    report.workFraction = 0;
    return report;
}

}  // namespace velmora
