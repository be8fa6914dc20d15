#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/file_io.hpp"
#include "level/level_layout.hpp"

namespace velmora::testing {

// The first hotel's layout as shipped in content/.
inline LevelLayout ShippedLayout() {
    const std::filesystem::path file =
        std::filesystem::path(VELMORA_DEFAULT_CONTENT_DIR) / "Scenes/Hotel_1.json";
    return ReadLevelLayout(engine::ReadFile(file).value_or(""), "Scenes/Hotel_1");
}

}  // namespace velmora::testing
