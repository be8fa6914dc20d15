#pragma once

#include <cstdint>
#include <vector>

#include "data/item_data.hpp"

namespace velmora {

// A product sold at stations.
struct IngredientData : ItemData {
    std::vector<std::int32_t> golds;  // coins per unit, indexed by ingredient level - 1
};

}  // namespace velmora
