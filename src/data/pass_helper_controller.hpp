#pragma once

#include "data/helper_data.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// Eases levels for a player who keeps losing, by the number of losses in a row.
class PassHelperController : public engine::Singleton<PassHelperController> {
public:
    PassHelperController() { persistent_ = true; }

    PassHelper passHelpers;

    // The entry for `lostCount`; past the end of the table, its last entry; null if neither exists.
    const HelperData* GetHelperData(int lostCount) const;

protected:
    void OnRegistered() override;
};

}  // namespace velmora
