#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/content_validator.hpp"
#include "data/hotel_data.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "level/level_layout.hpp"

namespace velmora {

// Proves that a hotel's layout can be played: outlines closed and wound (areas clockwise on
// screen, obstacles counter-clockwise, none crossing itself), every obstacle inside one area,
// every point a character walks to on the floor, the reception lines' places on the floor, the
// WaitPointIn and WaitPointOut zones present over their line heads, guest looks unique with rings
// of at least CharacterBase::kLongestGuestRoute commands, every room and station of the hotel's
// catalogue placed once (the reception desk as the layout's desk) with the kind and items its class
// needs. Each problem names `document` and the field ("/stations/4/target: ...").
std::vector<ContentProblem> ValidateLevelLayout(const LevelLayout& layout, const HotelData& hotel,
                                                const std::string& document);

// Reads and checks the layout of every shipped hotel that has one (Scenes/<sceneName>), and
// refuses a Scenes/Hotel_* document that belongs to no hotel. `documents` counts the layouts read;
// when `sprites` is given, every picture the layout names must be in it.
std::vector<ContentProblem> ValidateShippedLayouts(
    const std::filesystem::path& contentDir, int* documents = nullptr,
    const engine::SpriteCatalog::Sprites* sprites = nullptr);

}  // namespace velmora
