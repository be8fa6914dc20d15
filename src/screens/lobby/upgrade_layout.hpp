#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace velmora {

// Which catalogue list an upgradeable item comes from.
enum class IdType : std::int32_t {
    RestRoom = 0,    // a guest room (RoomData)
    Machine = 1,     // a station (MachineData)
    Ingredient = 2,  // a product sold at stations (IngredientData)
};

// One upgrade button of a hotel's upgrade screen: the item it upgrades, the items raised together
// with it, and its picture at each level.
struct UpgradeLayoutElement {
    std::int32_t id = 0;
    IdType idType = IdType::Machine;
    // Linked items, raised one level each time this item finishes an upgrade.
    std::vector<std::int32_t> additionalIds;
    std::vector<IdType> additionalIdTypes;
    std::vector<std::string> elementSprites;  // sprite ids, index = item level - 1
};

// A hotel's upgrade screen as data ("Scenes/Lobby/Upgrades_<hotel>"): the one place that says
// which items can be upgraded, in which order they show and which items are linked. The upgrade
// screen draws it and the wall-clock rule reads the links from it.
struct UpgradeLayout {
    std::int32_t hotelId = 0;
    std::vector<UpgradeLayoutElement> elements;  // in screen order; elementID = index

    // The element upgrading `id`, or null.
    const UpgradeLayoutElement* Find(int id) const;

    // The layout of hotel `hotelId`; empty (and logged) when the build ships none. A malformed
    // shipped layout is a content error and throws.
    static UpgradeLayout Load(engine::Engine& engine, int hotelId);
    // Reads a layout document's text (throws a content error when it is malformed).
    static UpgradeLayout Parse(const std::string& text, int hotelId);
};

}  // namespace velmora
