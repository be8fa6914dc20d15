#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// One order set a guest may draw: the item ids it asks for.
struct OrderData {
    std::vector<std::int32_t> orderIds;
};

}  // namespace velmora
