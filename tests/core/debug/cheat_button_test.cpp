/*
 * Drives the cheat panel's click handlers directly and checks what they do to the player record,
 * the saved copy, the settings, the data folder and the message bus. The fixture boots the data
 * layer, attaches the cheat to a child object, and swaps the scene loader for one that notes scene
 * names. Actions that lie outside the data layer reach the tests through hooks, so no tutorial
 * events or running level are needed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/debug/cheat_button.hpp"
#include "core/message_manager.hpp"
#include "core/scene_loader.hpp"
#include "data/data_test.hpp"
#include "engine/storage/file_io.hpp"
#include "online/game_services.hpp"

namespace velmora::testing {
namespace {

class CheatButtonTest : public DataTest {
protected:
    void SetUp() override {
        BootData();
        cheat_ = &root_->CreateChild("Cheat").AddComponent<CheatButton>();
        // The replacement loader records the name and loads nothing, so the test's own scene and
        // objects stay alive after a cheat that would change scenes.
        cheat_->SetSceneLoader([this](const std::string& name) { loaded_.push_back(name); });
        // The bus pointer is dereferenced unchecked, so a MessageManager has to exist by this
        // point.
        MessageManager::instance(eng())->AddSubcriber(VekMessageType::OnDataChange, &recorder_);
    }

    CheatButton* cheat_ = nullptr;
    std::vector<std::string> loaded_;
    MessageRecorder recorder_;
};

TEST_F(CheatButtonTest, AvailableOnTestDevicesOnly) {
    EXPECT_FALSE(cheat_->IsAvailable());
    eng().system<GameServices>().SetTester(true);
    EXPECT_TRUE(cheat_->IsAvailable());
}

TEST_F(CheatButtonTest, GoToLevelCompletesEveryEarlierLevelOnly) {
    // Progress starts beyond the goal, so the jump has to take levels back as well as grant them:
    // 1-1 and 1-2 stay complete, while 1-3, 2-1 and 2-2 drop to 0, which leaves a total of 2.
    CompleteLevels(2, 2);
    ASSERT_TRUE(cheat_->OnClickGoToLevel(1, 3));
    EXPECT_EQ(record().levels,
              (std::vector<LevelState>{{1, 1, 1}, {1, 2, 1}, {1, 3, 0}, {2, 1, 0}, {2, 2, 0}}));
    ASSERT_NE(levels().currentLevel, nullptr);
    EXPECT_EQ(levels().currentLevel->id, 3);
    EXPECT_EQ(loaded_, (std::vector<std::string>{SceneLoader::kLobbyScene}));
    EXPECT_EQ(SavedRecord().GetTotalLevel(), 2);

    // Hotel 1 has no level 9. The refusal must leave the record alone and ask for no second scene
    // load.
    EXPECT_FALSE(cheat_->OnClickGoToLevel(1, 9));
    EXPECT_EQ(record().GetTotalLevel(), 2);
    EXPECT_EQ(loaded_.size(), 1u);
}

TEST_F(CheatButtonTest, ItemsToMaximumAndBackToLevelOne) {
    cheat_->OnClickAllItemsToMax();
    // The maximum belongs to the item: 201 and 102 stop at level 3, while 301 goes on to 5.
    EXPECT_EQ(record().GetItem(201)->level, 3);
    EXPECT_EQ(record().GetItem(301)->level, 5);
    EXPECT_EQ(record().GetItem(102)->level, 3);
    cheat_->OnClickAllItemsToLevel1();
    for (const ItemState& item : record().items) {
        EXPECT_EQ(item.level, 1) << item.id;
    }
    EXPECT_EQ(SavedRecord().GetItem(301)->level, 1);
    // One message per bulk action, not one per item: two clicks give two messages.
    EXPECT_EQ(recorder_.CountOf(VekMessageType::OnDataChange), 2);
}

TEST_F(CheatButtonTest, AddGemsAndResetEverything) {
    cheat_->OnClickAddGems(25);
    EXPECT_EQ(data().Gem(), 25);
    EXPECT_EQ(recorder_.CountOf(VekMessageType::OnDataChange), 1);

    bool tutorialsReset = false;
    cheat_->SetResetTutorialEventsHook([&] { tutorialsReset = true; });
    eng().settings().SetInt("last_reward_day", 4);
    const auto folder = eng().paths().persistentDataPath;
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "ads_data.dat", "x"));
    // A file the reset has no business with, to show that it deletes chosen files and does not
    // empty the folder.
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "keep.txt", "x"));
    CompleteLevels(1, 3);
    cheat_->OnClickResetData();
    EXPECT_FALSE(eng().settings().HasKey("last_reward_day"));
    EXPECT_FALSE(std::filesystem::exists(folder / "ads_data.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.txt"));
    EXPECT_EQ(record().gem, 0);
    EXPECT_EQ(record().GetTotalLevel(), 0);
    EXPECT_EQ(SavedRecord().gem,
              0);  // the new record is saved
    EXPECT_TRUE(tutorialsReset);
    EXPECT_EQ(loaded_, (std::vector<std::string>{SceneLoader::kLobbyScene}));
}

TEST_F(CheatButtonTest, ReachObjectiveGoesThroughTheLevelLoopHook) {
    int reached = 0;
    cheat_->OnClickReachObjective();  // no level running: nothing happens
    cheat_->SetReachObjectiveHook([&] { ++reached; });
    cheat_->OnClickReachObjective();
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace velmora::testing
