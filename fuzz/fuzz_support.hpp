#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/boost_data.hpp"
#include "data/game_data.hpp"
#include "data/hotel_data.hpp"

namespace fuzz {

// The shipped catalogue, read once per fuzzing process: the merge runs against real content.
struct Catalogue {
    std::vector<velmora::HotelData> hotels;
    velmora::GameData::Levels levels;
    std::vector<velmora::BoostData> boosts;
};
const Catalogue& ShippedCatalogue();

// A private scratch folder for targets that must read from a file; removed at exit.
const std::filesystem::path& ScratchFolder();

// Writes `bytes` to `path` (truncating); aborts on failure so that a broken harness is noticed.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace fuzz
