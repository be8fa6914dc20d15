#pragma once

#include <string>
#include <vector>

#include "data/content_validator.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "level/item_definitions.hpp"
#include "level/level_layout.hpp"

namespace velmora {

// Every picture a level shows must be one the renderer can draw: a name missing from the art
// list would be drawn as a flat rectangle. Each problem names `document` and the field
// ("/stations/3/sprite: \"oven_x\" is not in Art/sprites").

// The desk's, the lines', every station's and every guest look's picture of a layout.
std::vector<ContentProblem> CheckLayoutSprites(const LevelLayout& layout,
                                               const engine::SpriteCatalog::Sprites& sprites,
                                               const std::string& document);

// The picture of every item definition.
std::vector<ContentProblem> CheckItemSprites(
    const std::vector<ItemDefinitions::Definition>& definitions,
    const engine::SpriteCatalog::Sprites& sprites, const std::string& document);

}  // namespace velmora
