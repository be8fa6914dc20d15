#pragma once

#include <string>

#include "data/boost_type.hpp"

namespace velmora {

// A boost of the catalogue.
struct BoostData {
    BoostType id = BoostType::Gem;
    std::string unlock;  // "hotel_level": available once the next level is at or beyond it
    std::string name;    // English description, the fallback text
};

}  // namespace velmora
