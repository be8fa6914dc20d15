#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// The definition of one item, shared by its carried shape (Food) and its order picture
// (HotelProduct). Definitions are content (content/Items/), read by ItemDefinitions.
struct FoodBaseScriptableObject {
    std::int32_t foodId = 0;                  // item id, in the catalogue's id space
    std::vector<std::int32_t> ingredientIds;  // catalogue ingredients; the coin value is theirs
    std::string name;                         // for logs and tools
    std::string sprite;                       // sprite id of both shapes (content/Art)
    bool isThrowable = true;  // false for an item the clerk may not throw away (fresh flowers)
};

}  // namespace velmora
