/*
 * Checks the order of BeginFrame hooks and what happens when the list changes while it is being
 * walked. Hook registers a callback that appends its label to ran, and OneFrame clears ran before
 * stepping, so each comparison covers a single frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_game.hpp"

namespace velmora::testing {
namespace {

using Labels = std::vector<std::string>;

class FrameHooksTest : public EngineTest {
protected:
    int Hook(engine::HookOrder order, std::string label, std::function<void()> also = {}) {
        return eng().AddFrameHook(engine::FramePhase::BeginFrame, order,
                                  [this, label = std::move(label), also = std::move(also)] {
                                      ran.push_back(label);
                                      if (also) {
                                          also();
                                      }
                                  });
    }
    Labels OneFrame() {
        ran.clear();
        Frames(1);
        return ran;
    }
    Labels ran;
};

TEST_F(FrameHooksTest, HooksRunByOrderThenByInsertion) {
    Hook(engine::HookOrder::Default, "default-1");
    Hook(engine::HookOrder::TriggerZones, "zones");
    Hook(engine::HookOrder::Input, "input");
    Hook(engine::HookOrder::Default, "default-2");
    Hook(engine::HookOrder::SceneLoading, "loading");
    EXPECT_EQ(OneFrame(), (Labels{"input", "loading", "zones", "default-1", "default-2"}));
}

TEST_F(FrameHooksTest, HookRemovedOrAddedDuringTheWalk) {
    int doomed = 0;
    bool changed = false;
    // Takes doomed by reference, since that id is assigned after this hook is registered. The
    // changed flag limits the edits to the first frame; without it every frame would add two more
    // hooks.
    Hook(engine::HookOrder::Input, "changer", [&] {
        if (changed) {
            return;
        }
        changed = true;
        eng().RemoveFrameHook(doomed);
        Hook(engine::HookOrder::Input, "added-early");
        Hook(engine::HookOrder::Default, "added-late");
    });
    Hook(engine::HookOrder::SceneLoading, "kept");
    doomed = Hook(engine::HookOrder::Default, "doomed");
    // A removal counts at once, but additions wait for the next frame, even "added-late", whose
    // place in the order is still ahead.
    EXPECT_EQ(OneFrame(), (Labels{"changer", "kept"}));
    EXPECT_EQ(OneFrame(), (Labels{"changer", "added-early", "kept", "added-late"}));
}

}  // namespace
}  // namespace velmora::testing
