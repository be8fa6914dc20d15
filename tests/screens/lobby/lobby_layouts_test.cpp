/*
 * Looks up the picture ids of the lobby's layouts in the sprite catalog, so that a missing one
 * fails here. CollectSprites gathers the ids from each parsed layout, and the test then adds the
 * ids that code picks rather than a layout. The documents are listed by hand, so a new layout is
 * covered once its name is added.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/test_game.hpp"
#include "engine/engine.hpp"
#include "engine/ui/sprite_catalog.hpp"

namespace velmora::testing {
namespace {

// Walks the tree depth first and appends ids to `out`, keeping duplicates. Given {"image":
// {"sprite": "a"}, "children": [{"sprite": {"sprite": "b"}}]} it collects a and b. The inner
// "sprite" is a string and not an object, so going down into it adds nothing twice.
void CollectSprites(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (const char* key : {"image", "sprite"}) {
            if (auto it = node.find(key); it != node.end() && it->is_object()) {
                // A missing id gives the empty default and is passed over.
                const std::string id = it->value("sprite", std::string());
                if (!id.empty()) {
                    out.push_back(id);
                }
            }
        }
        for (const auto& [key, value] : node.items()) {
            CollectSprites(value, out);
        }
    } else if (node.is_array()) {
        for (const auto& child : node) {
            CollectSprites(child, out);
        }
    }
}

// Every picture the lobby's layouts name is described in the art, so none draws as a blank box.
TEST(LobbyLayouts, EveryPictureTheyNameIsInTheArt) {
    // Declared before the engine and therefore destroyed after it, so the directory is still there
    // while the engine shuts down.
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    const auto& catalog = eng.system<engine::SpriteCatalog>();
    int checked = 0;
    for (const char* document :
         {"Scenes/Menu", "Scenes/Lobby/Island", "Scenes/Lobby/IslandTutorial",
          "Scenes/Lobby/PlayHint", "Scenes/Lobby/ComingPanel", "Scenes/Lobby/SelectHotelState",
          "Scenes/Lobby/SelectHotelRow", "Scenes/Lobby/NewHotelState",
          "Scenes/Lobby/ComingSoonState"}) {
        const auto text = eng.assets().Load(document);
        // Must stop the test, since the document is dereferenced just below.
        ASSERT_TRUE(text) << document;
        std::vector<std::string> sprites;
        CollectSprites(nlohmann::json::parse(text->text), sprites);
        // A layout that yields no ids would pass the lookups without checking anything, for
        // instance after a change to its keys.
        EXPECT_FALSE(sprites.empty()) << document;
        for (const std::string& id : sprites) {
            EXPECT_NE(catalog.Find(id), nullptr) << document << " names '" << id << "'";
            ++checked;
        }
    }
    // The pictures the code picks by hotel.
    for (int hotel = 1; hotel <= 4; ++hotel) {
        EXPECT_NE(catalog.Find("island_hotel_" + std::to_string(hotel)), nullptr) << hotel;
        EXPECT_NE(catalog.Find("ad_hotel_" + std::to_string(hotel)), nullptr) << hotel;
    }
    for (const char* id :
         {"lobby_play_button", "lobby_play_hard", "lobby_play_super", "lobby_box_closed",
          "lobby_box_half", "hotel_banner_on", "hotel_banner_off"}) {
        EXPECT_NE(catalog.Find(id), nullptr) << id;
    }
    // Counts the ids found in layouts, repeats included, and not the ones listed in the code
    // above; it guards against a collector that finds too little.
    EXPECT_GT(checked, 40);
}

}  // namespace
}  // namespace velmora::testing
