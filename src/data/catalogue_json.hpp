#pragma once

#include <string>
#include <string_view>

#include "data/boost_wrap.hpp"
#include "data/hotel_data.hpp"
#include "data/level_data.hpp"

namespace velmora {

// JSON reading and writing of the catalogue documents. Keys are written in the records' declared
// order; a key missing on reading leaves the default. Malformed text or a field of the wrong kind
// throws ContentError naming `document`.
class CatalogueJson {
public:
    static HotelData ParseHotel(std::string_view text, const std::string& document);
    static LevelData ParseLevel(std::string_view text, const std::string& document);
    static BoostWrap ParseBoosts(std::string_view text, const std::string& document);

    static std::string Write(const HotelData& hotel);
    static std::string Write(const LevelData& level);
    static std::string Write(const BoostWrap& boosts);
};

}  // namespace velmora
