/*
 * Checks that the 1280x720 reference view stays fully visible and centred at several window
 * shapes, and that screen points convert back to world points. For each case the window is resized
 * first, then the same view object is queried, so it must follow the current size.
 */
#include "engine/ui/world_view.hpp"

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/ui/screen.hpp"

namespace velmora::testing {
namespace {

class WorldViewTest : public EngineTest {};

TEST_F(WorldViewTest, TheWholeReferenceViewStaysOnScreenWhateverItsShape) {
    struct Case {
        int width, height;
        float pixelsPerUnit;
    };
    // The scale is the smaller of width/1280 and height/720. For 2560x1080 that is min(2, 1.5) =
    // 1.5, and for 1600x1200 it is min(1.25, 1.667) = 1.25.
    const Case cases[] = {
        {1280, 720, 1},       {2560, 1440, 2},     {2560, 1080, 1.5f},  // 16:9 and wider
        {720, 1280, 0.5625f}, {1600, 1200, 1.25f},                      // portrait and 4:3
    };
    auto& view = eng().system<engine::WorldView>();
    for (const Case& c : cases) {
        eng().system<engine::Screen>().SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(view.pixelsPerUnit(), c.pixelsPerUnit) << c.width << "x" << c.height;
        const engine::Vec2 topLeft = view.WorldToScreen({0, 0});
        const engine::Vec2 bottomRight = view.WorldToScreen({1280, 720});
        EXPECT_GE(topLeft.x, -0.01f) << c.width << "x" << c.height;
        EXPECT_GE(topLeft.y, -0.01f) << c.width << "x" << c.height;
        EXPECT_LE(bottomRight.x, static_cast<float>(c.width) + 0.01f) << c.width << "x" << c.height;
        EXPECT_LE(bottomRight.y, static_cast<float>(c.height) + 0.01f)
            << c.width << "x" << c.height;
        // One side of the view fills the screen exactly; the middle stays in the middle.
        const bool fillsHeight = std::abs(bottomRight.y - topLeft.y - c.height) < 0.01f;
        const bool fillsWidth = std::abs(bottomRight.x - topLeft.x - c.width) < 0.01f;
        EXPECT_TRUE(fillsHeight || fillsWidth) << c.width << "x" << c.height;
        const engine::Vec2 middle = view.WorldToScreen({640, 360});
        EXPECT_FLOAT_EQ(middle.x, c.width / 2.0f);
        EXPECT_FLOAT_EQ(middle.y, c.height / 2.0f);
        // Going back from the bottom-right corner exercises both the scale and the centring
        // offset, which is nonzero on one axis when the shape differs from 16:9.
        const engine::Vec2 back = view.ScreenToWorld(bottomRight);
        EXPECT_NEAR(back.x, 1280, 0.01f);
        EXPECT_NEAR(back.y, 720, 0.01f);
    }
}

}  // namespace
}  // namespace velmora::testing
