/*
 * Checks that a tap by name presses the namesake active in the hierarchy, and that a name or path
 * with no visible match presses nothing. Two buttons called CloseButton sit under one canvas, one
 * beneath an inactive holder, and separate counters tell which was pressed.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora::testing {
namespace {

using TapNamedTest = EngineTest;

TEST_F(TapNamedTest, TapsTheVisibleOneOfTwoNamesakes) {
    engine::GameObject& canvas = scene().CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    int hidden = 0, shown = 0;
    for (auto [state, active, counter] :
         {std::tuple{"PauseState", false, &hidden}, std::tuple{"PlayState", true, &shown}}) {
        engine::GameObject& holder = canvas.CreateChild(state, active);
        engine::GameObject& close = holder.CreateChild("CloseButton");
        close.AddComponent<engine::RectTransform>();
        close.AddComponent<engine::Image>();
        // The listener copies the pointer, not the loop variable, so it still reaches its own
        // counter after the loop ends.
        close.AddComponent<engine::Button>()
            .onClick.AddListener([counter] { ++*counter; })
            .Release();
    }
    auto& input = eng().system<engine::InputRouter>();
    EXPECT_EQ(input.TapNamed("CloseButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);
    // The path pins the search to the inactive holder, so the visible namesake must not be used as
    // a fallback.
    EXPECT_EQ(input.TapNamed("PauseState/CloseButton"), engine::TapOutcome::NotFound);
    EXPECT_EQ(input.TapNamed("Nothing"), engine::TapOutcome::NotFound);
    EXPECT_EQ(hidden, 0);
}

}  // namespace
}  // namespace velmora::testing
