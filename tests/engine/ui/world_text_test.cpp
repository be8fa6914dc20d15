/*
 * Covers text labels placed at world points: where they land on screen and at what size, the order
 * they are drawn in, and how they appear in the JSON tree and the state hash. The fixture creates
 * labels and turns the draw order into readable strings. Placement depends on the window size as
 * well as the label, so those cases resize the screen before measuring.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/test_game.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/automation/tree_json.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/world_text.hpp"
#include "engine/ui/world_view.hpp"

namespace velmora::testing {
namespace {

using engine::Vec2;

class WorldTextTest : public EngineTest {
protected:
    engine::WorldText& Label(const std::string& name, engine::Vec3 at, const std::string& text) {
        engine::GameObject& o = scene().CreateRoot(name);
        o.transform().SetLocalPosition(at);
        auto& label = o.AddComponent<engine::WorldText>();
        label.text = text;
        return label;
    }
    // Gives "name:text" for the labels in draw order, so one vector comparison checks both order
    // and membership.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (engine::WorldText* t : engine::WorldTextDrawOrder(eng())) {
            names.push_back(t->gameObject().name() + ":" + t->text);
        }
        return names;
    }
};

TEST_F(WorldTextTest, ALabelIsCentredOnItsWorldPointAndScalesWithTheWindowAndItsObject) {
    struct Case {
        int width, height;
        float objectScale;
        Vec2 center;
        float pixels;
    };
    // The view shows the whole 1280x720 reference view around (640, 360).
    const Case cases[] = {
        {1280, 720, 1, {740, 310}, 40},
        {2560, 1440, 1, {1480, 620}, 80},
        {720, 1280, 1, {360 + 100 * 0.5625f, 640 - 50 * 0.5625f}, 40 * 0.5625f},  // fits width
        {1280, 720, 0.5f, {740, 310}, 20},
    };
    engine::WorldText& label = Label("Coin", {740, 310, 0}, "+30");
    label.fontSize = 40;
    for (const Case& c : cases) {
        eng().system<engine::Screen>().SetSize(c.width, c.height);
        label.transform().SetLocalScale({c.objectScale, c.objectScale, 1});
        const auto placed = engine::PlaceWorldText(label, eng().system<engine::WorldView>());
        EXPECT_NEAR(placed.center.x, c.center.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(placed.center.y, c.center.y, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(placed.pixelSize, c.pixels, 0.01f) << c.width << "x" << c.height;
        EXPECT_EQ(placed.outlinePixels, 0);
    }
    // The last case's window and object scale still apply: font size 40 at scale 0.5 gives 20
    // pixels, the base for the outline width. Color and tint multiply per channel, so green is 0.5
    // * 1 and alpha is 1 * 0.5.
    label.outline = true;
    label.color = {1, 0.5f, 0, 1};
    label.tint = {1, 1, 1, 0.5f};
    const auto placed = engine::PlaceWorldText(label, eng().system<engine::WorldView>());
    EXPECT_NEAR(placed.outlinePixels, 20 * label.outlineWidth, 1e-4f);
    EXPECT_FLOAT_EQ(placed.color.g, 0.5f);
    EXPECT_FLOAT_EQ(placed.color.a, 0.5f);
}

TEST_F(WorldTextTest, LabelsDrawFarthestFirstThenBySortingOrderAndSkipHiddenOrEmptyOnes) {
    Label("Near", {0, 0, 1}, "a");
    Label("Far", {0, 0, 5}, "b");
    // Level2 is created before Level1 at the same depth, so creation order alone would give the
    // wrong result.
    Label("Level2", {0, 0, 1}, "c").sortingOrder = 2;
    Label("Level1", {0, 0, 1}, "d").sortingOrder = 1;
    EXPECT_EQ(Order(), (std::vector<std::string>{"Far:b", "Near:a", "Level1:d", "Level2:c"}));

    Label("Empty", {0, 0, 0}, "");
    Label("Off", {0, 0, 0}, "e").SetEnabled(false);
    Label("Inactive", {0, 0, 0}, "f").gameObject().SetActive(false);
    // The child is active itself but its parent is not, so the label must be skipped through its
    // ancestor.
    engine::GameObject& parent = scene().CreateRoot("Parent", false);
    parent.CreateChild("Child").AddComponent<engine::WorldText>().text = "g";
    EXPECT_EQ(Order().size(), 4u);
}

TEST_F(WorldTextTest, TheTreeAndTheStateHashShowTheLabel) {
    engine::WorldText& label = Label("Tag", {10, 20, 0}, "1+3");
    const auto tree = nlohmann::json::parse(engine::TreeJson::Object(label.gameObject()));
    EXPECT_EQ(tree.at("worldText"), "1+3");

    // A fresh hasher per call makes the results depend on the label alone.
    auto hash = [&] {
        engine::StateHasher hasher;
        label.HashState(hasher);
        return hasher.Finish();
    };
    const auto before = hash();
    label.color = {1, 0, 0, 1};
    const auto recoloured = hash();
    EXPECT_NE(recoloured, before);
    label.text = "2";
    // Compared with the recoloured hash, not the first one, so the text change must account for
    // the difference.
    EXPECT_NE(hash(), recoloured);
}

}  // namespace
}  // namespace velmora::testing
