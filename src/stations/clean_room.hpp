#pragma once

#include <cstdint>
#include <vector>

#include "stations/machine_base.hpp"

namespace velmora {

// Hands the clerk the cleaning item the guest rooms need. Its catalogue work times are the rooms'
// cleaning times, not a step of its own. It plays from the level start to its end, pauses
// included.
class CleanRoom : public MachineBase {
public:
    static constexpr double kFailSeconds = 1.0;

    std::int32_t itemId = 0;  // the cleaning item

    // The walk's precheck: a free hand. The argument is not used.
    bool CanCharacterHoldItem(std::int32_t payload);

    void Work() override;
    void CompleteWork() override {}
    void OnSelect() override;
    const char* KindName() const override { return "CleanRoom"; }

protected:
    void OnEnable() override;
    std::vector<VekMessageType> Subscriptions() const override;
    void OnGameStart() override { isPlaying = true; }
    void OnGameEnd() override { isPlaying = false; }

private:
    engine::Routine Step();
};

}  // namespace velmora
