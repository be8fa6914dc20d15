#pragma once

#include <string>
#include <string_view>

#include "data/helper_data.hpp"
#include "data/player_classify_data.hpp"

namespace velmora {

// JSON reading of the tuning documents; ContentError names `document` on malformed text.
class TuningJson {
public:
    static PassHelper ParsePassHelper(std::string_view text, const std::string& document);
    static PlayerClassifyData ParsePlayerClassify(std::string_view text,
                                                  const std::string& document);
};

}  // namespace velmora
