#pragma once

#include <filesystem>
#include <vector>

#include "data/content_validator.hpp"
#include "engine/ui/sprite_catalog.hpp"

namespace velmora {

// Reads and checks the item definitions of every shipped hotel that has them (Items/items_<id>):
// the document parses, every ingredient it names is in the catalogue, every item the hotel's
// levels order or let has a definition, and, when `sprites` is given, every picture is in it.
// Refuses an Items document that belongs to no hotel. Each problem names the document and the
// field; `documents` counts the item documents read.
std::vector<ContentProblem> ValidateShippedItems(const std::filesystem::path& contentDir,
                                                 const engine::SpriteCatalog::Sprites* sprites,
                                                 int* documents = nullptr);

}  // namespace velmora
