// The lobby standing still draws nothing new: the window redraws only when the frame's signature
// changes, and an idle hub keeps it equal tick after tick.
#include <cstdint>

#include "core/booted_game.hpp"
#include "data/data_controller.hpp"
#include "data/level_state.hpp"
#include "engine/sdl/frame_signature.hpp"
#include "screens/economy/daily_reward.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora::testing {
namespace {

class LobbyIdleFrameTest : public BootedGameTest {
protected:
    void OpenIdleLobby(int hearts) {
        BootToSplash();
        DataController& data = *DataController::Instance(eng());
        for (int id = 1; id <= 7; ++id) {
            data.GetLevelById(1, id)->level = 1;
        }
        data.gameData->tutorialsData.push_back(1);  // the island's welcome seen already
        data.SetHeartAndStamp(hearts, data.NowStamp());
        eng().settings().SetInt(DailyRewardController::kLastDayKey,
                                DailyRewardController::Today(eng()));
        ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
        StepUntil([&] { return SceneSettled("Menu") && LobbyState::Find(eng()); }, 10 * 60);
        Seconds(6);  // the arrival and the freeze guard are over
    }
    // Ticks among the next `ticks` whose picture differs from the one before.
    int ChangedFrames(int ticks) {
        std::uint64_t last = engine::sdl::FrameSignature(eng());
        int changed = 0;
        for (int i = 0; i < ticks; ++i) {
            Frames(1);
            const std::uint64_t now = engine::sdl::FrameSignature(eng());
            changed += now != last ? 1 : 0;
            last = now;
        }
        return changed;
    }
};

TEST_F(LobbyIdleFrameTest, AStillLobbyKeepsItsPictureTickAfterTick) {
    OpenIdleLobby(DataController::kMaxHearts);
    EXPECT_EQ(ChangedFrames(180), 0);
}

TEST_F(LobbyIdleFrameTest, OnlyTheEnergyCountdownChangesItOnceASecond) {
    OpenIdleLobby(2);
    const int changed = ChangedFrames(180);
    EXPECT_GE(changed, 2);
    EXPECT_LE(changed, 4);
}

}  // namespace
}  // namespace velmora::testing
