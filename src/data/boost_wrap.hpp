#pragma once

#include <vector>

#include "data/boost_data.hpp"

namespace velmora {

// The boost document.
struct BoostWrap {
    std::vector<BoostData> boosts;
};

}  // namespace velmora
