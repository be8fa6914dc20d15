/*
 * Checks the upgrade layouts against the hotel catalogue and the sprite art. For each hotel it
 * counts how often the layout offers an item, as a button or as a linked item, and compares the
 * counts with the items that have upgrade steps. A second test feeds malformed and minimal JSON to
 * the parser and needs no booted game.
 */
#include "screens/lobby/upgrade_layout.hpp"

#include <map>
#include <string>

#include "core/booted_game.hpp"
#include "data/content_error.hpp"
#include "data/hotel_data_controller.hpp"
#include "engine/ui/sprite_catalog.hpp"

namespace velmora::testing {
namespace {

class UpgradeLayoutTest : public BootedGameTest {
protected:
    void SetUp() override { BootToSplash(); }
};

// Each shipped hotel's upgrade screen offers every item of that hotel that has upgrade steps,
// once: as a button of its own or raised along with one; the buttons' kinds match the catalogue
// and their pictures are drawn from the art.
TEST_F(UpgradeLayoutTest, EveryUpgradeableItemOfEachHotelIsOfferedOnce) {
    const HotelDataController& hotels = *HotelDataController::Instance(eng());
    const auto& art = eng().system<engine::SpriteCatalog>();
    for (const HotelData& hotel : hotels.hotelsData) {
        SCOPED_TRACE("hotel " + std::to_string(hotel.id));
        const UpgradeLayout layout = UpgradeLayout::Load(eng(), hotel.id);
        // Counts per item id, so an item offered twice shows up as 2 and fails the comparison with
        // 1 below.
        std::map<int, int> offered;
        // Machine is the fallback, so an id the catalogue does not know reads as a machine; the
        // final map comparison still exposes it.
        auto kindOf = [&](int id) {
            if (hotels.GetRoomDataById(id)) {
                return IdType::RestRoom;
            }
            return hotels.GetIngredientById(id) ? IdType::Ingredient : IdType::Machine;
        };
        for (const UpgradeLayoutElement& element : layout.elements) {
            ++offered[element.id];
            EXPECT_EQ(kindOf(element.id), element.idType) << element.id;
            EXPECT_EQ(element.elementSprites.size(), 5u) << element.id;
            for (const std::string& sprite : element.elementSprites) {
                EXPECT_NE(art.Find(sprite), nullptr) << sprite;
            }
            // The loop below indexes both lists with the same i, so unequal lengths must stop the
            // test first.
            ASSERT_EQ(element.additionalIds.size(), element.additionalIdTypes.size());
            for (std::size_t i = 0; i < element.additionalIds.size(); ++i) {
                ++offered[element.additionalIds[i]];
                EXPECT_EQ(kindOf(element.additionalIds[i]), element.additionalIdTypes[i]);
            }
        }
        std::map<int, int> upgradeable;
        auto note = [&](const ItemData& item) {
            // An item whose highest level is 1 has no step to buy and must not be offered.
            if (item.MaxLevel() > 1) {
                upgradeable[item.id] = 1;
            }
        };
        for (const auto& item : hotel.rooms) {
            note(item);
        }
        for (const auto& item : hotel.ingredients) {
            note(item);
        }
        for (const auto& item : hotel.machines) {
            note(item);
        }
        // Comparing whole maps catches missing, surplus and repeated items at once.
        EXPECT_EQ(offered, upgradeable);
    }
}

TEST(UpgradeLayoutParseTest, AMalformedLayoutIsRefusedAsAContentError) {
    // In order: no id, an unknown kind, a repeated id, a negative id and no elements list.
    const char* bad[] = {
        R"({"elements": [{"idType": "Machine"}]})",
        R"({"elements": [{"id": 5, "idType": "Lamp"}]})",
        R"({"elements": [{"id": 5}, {"id": 5}]})",
        R"({"elements": [{"id": -3}]})",
        R"({"rows": []})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(UpgradeLayout::Parse(text, 1), ContentError);
    }
    // Leaves out both kinds, which must default to Machine, with one default per linked id.
    const UpgradeLayout good = UpgradeLayout::Parse(
        R"({"elements": [{"id": 7, "additionalIds": [8], "sprites": ["a"]}]})", 1);
    ASSERT_EQ(good.elements.size(), 1u);
    EXPECT_EQ(good.elements[0].idType, IdType::Machine);
    EXPECT_EQ(good.elements[0].additionalIdTypes, (std::vector<IdType>{IdType::Machine}));
    // Item 8 is only raised along with 7, and Find looks up buttons, not linked items.
    EXPECT_EQ(good.Find(8), nullptr);
}

}  // namespace
}  // namespace velmora::testing
