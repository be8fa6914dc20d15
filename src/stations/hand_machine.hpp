#pragma once

#include <cstdint>

#include "engine/scene/object.hpp"
#include "stations/machine_base.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

class MecanimAnimationController;

// A machine the clerk works by hand: the clerk stands at it for its work time and walks away with
// a product, made from an input it brought (cheese, topping) or from nothing (kebab). The shared
// step: a failed condition shows the full-hands bubble for 1 s; otherwise smoke and the body's
// "Work", the clerk's "Work" with its items hidden, the cooking clock, then "Completed" and the
// product in the clerk's hand. The product is handed out only if the input is still in the
// clerk's hand when the step ends (it may have been thrown away meanwhile). A locked machine
// ignores every message.
class HandMachine : public MachineBase {
public:
    static constexpr double kFailSeconds = 1.0;

    MachineStates state = MachineStates::Standby;
    engine::Ref<MecanimAnimationController> animationController;  // the body, when it has one
    engine::Ref<engine::GameObject> smoke;                        // shown while working

    // The precheck of the walk and the step: whether the clerk can use this machine now. The
    // argument is not used.
    virtual bool CanCharacterHoldItem(std::int32_t payload) = 0;

    void Work() override;
    // Cuts a running step short: it finishes, product included, at its next frame.
    void CompleteWork() override;
    StationReport Report() const override;
    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void Start() override;
    bool IgnoresMessagesWhileLocked() const override { return true; }
    void OnGameStart() override;
    void OnGamePlay() override;
    void OnGamePause() override;

    // Whether the machine wakes at its first frame rather than when its object becomes active.
    virtual bool StartsAtFirstFrame() const = 0;
    // The input the step uses up (0: none) and the product it makes, as the precheck found them.
    virtual int InputId() const = 0;
    virtual int ProductId() const = 0;
    // Whether the smoke shows as soon as Work is called, also for a failing step.
    virtual bool SmokeFromWorkCall() const { return false; }
    // Seconds left on the clock when the step is cut short.
    virtual double CutShortRemain() const { return 0; }

    // The tap: the usual gates, then the walk with this machine's precheck and the work task.
    void SelectMachine();

private:
    void Activate();
    void ShowSmoke(bool shown);
    void HandOver();
    engine::Routine Step();

    bool started_ = false;
};

}  // namespace velmora
