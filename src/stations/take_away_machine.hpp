#pragma once

#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "level/role_ref.hpp"
#include "stations/i_take_away.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

// The pick-up point of a producer that leaves its finished items on itself (an AutoCooker, a
// WaterManualMachine): a tap sends the clerk here to take one. It has no unlock of its own and
// refuses taps while its producer is locked.
class TakeAwayMachine : public MachineBase {
public:
    engine::Ref<engine::GameObject> productionMachineGO;  // the producer's object, set in the scene
    // The producer's ITakeAway, found on productionMachineGO's station.
    RoleRef<ITakeAway> productionMachine;

    void Work() override;
    void CompleteWork() override {}
    void OnSelect() override;
    const char* KindName() const override { return "TakeAwayMachine"; }
    // The producer's stock is what can be picked up here.
    StationReport Report() const override;

    // Precheck of the walk: the clerk has a free hand. The payload is not used.
    bool CanCharacterHoldItem(int payload) const;
    // The producer's station, null when productionMachineGO has none that hands items out.
    MachineBase* producer() const;
    bool ProducerUnlocked() const;

    void Handle(const Message& message) override;

protected:
    void Awake() override;
    void OnEnable() override;
    // Play and pause decide whether it takes taps; the level's start and end bound them.
    std::vector<VekMessageType> Subscriptions() const override;

private:
    // Looks the producer up on productionMachineGO unless it is known (the scene may link the
    // producer after this woke).
    void FindProducer();
    static MachineBase* ProducerOn(const engine::GameObject& object);

    engine::Ref<MachineBase> producerStation_;
    bool playRequested_ = false;
    bool levelStarted_ = false;
    bool levelEnded_ = false;
};

}  // namespace velmora
