#pragma once

#include <functional>
#include <vector>

#include "stations/machine_base.hpp"

namespace velmora {

// A station whose work is an action wired in the scene. It has no unlock of its own and plays
// from the level start to its end, pauses included. A tap while the clerk already stands at its
// target runs the action at once; otherwise the clerk walks there and runs it as its work.
class VirtualMachine : public MachineBase {
public:
    static constexpr float kAtTargetDistance = 0.2f;  // design units

    std::vector<std::function<void()>> workEvent;  // the actions, in order

    void Work() override;
    void CompleteWork() override {}
    void OnSelect() override;
    const char* KindName() const override { return "VirtualMachine"; }

protected:
    void OnEnable() override;
    std::vector<VekMessageType> Subscriptions() const override;
    void OnGameStart() override { isPlaying = true; }
    void OnGameEnd() override { isPlaying = false; }

private:
    void InvokeWorkEvent();
};

}  // namespace velmora
