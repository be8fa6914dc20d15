/*
 * Runs game commands given as text against a booted game and checks their effect on item levels in
 * the player record. A command counts only once the record has loaded, so the tests step the game
 * until then. One test also sends a command through the input recorder, which both runs it and
 * writes it to the session's journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/booted_game.hpp"
#include "core/game_commands.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "engine/input/input_recorder.hpp"

namespace velmora::testing {
namespace {

class GameCommandsTest : public BootedGameTest {
protected:
    DataController& data() { return *DataController::Instance(eng()); }
    // The first hotel's first machine: an item every record has.
    int MachineId() {
        // at(0) throws if the hotel lists no machines, so a catalogue without any fails here and
        // not with a wrong id.
        return HotelDataController::Instance(eng())->GetHotelDataById(1)->machines.at(0).id;
    }
};

TEST_F(GameCommandsTest, ItemLevelsSetTheRecordOnceItHasLoadedAndAreRecorded) {
    auto& recorder = eng().system<engine::InputRecorder>();
    recorder.BeginSession();
    Boot();
    // The controller exists some time before its record is loaded. The test stops in that gap to
    // try the command early.
    StepUntil([&] { return DataController::Instance(eng()) != nullptr; });
    const std::string command = ItemLevelsCommand({{MachineId(), 3}});
    EXPECT_EQ(command, "item-levels " + std::to_string(MachineId()) + ":3");
    EXPECT_FALSE(RunGameCommand(eng(), command)) << "the record has not loaded yet";
    StepUntil([&] { return data().isLoaded(); });
    // Level 1 after loading shows that the refused command was dropped, not kept for later.
    EXPECT_EQ(data().GetItemLevel(MachineId()), 1);

    EXPECT_TRUE(recorder.RunGameCommand(command));
    EXPECT_EQ(data().GetItemLevel(MachineId()), 3);
    EXPECT_NE(recorder.JournalText().find("\"kind\":\"game\""), std::string::npos);
    EXPECT_NE(recorder.JournalText().find(command), std::string::npos);
}

TEST_F(GameCommandsTest, TextThatIsNoCommandIsRefusedAndChangesNothing) {
    Boot();
    StepUntil([&] {
        const DataController* d = DataController::Instance(eng());
        return d && d->isLoaded();
    });
    const std::string id = std::to_string(MachineId());
    // In order: no text, a misspelt command, no level, a level that is no number, text after a
    // valid pair, and no item id.
    const std::vector<std::string> texts = {"",
                                            "item-level " + id + ":2",
                                            "item-levels " + id,
                                            "item-levels " + id + ":x",
                                            "item-levels " + id + ":2 junk",
                                            "item-levels :2"};
    for (const std::string& text : texts) {
        EXPECT_FALSE(RunGameCommand(eng(), text)) << text;
        EXPECT_EQ(data().GetItemLevel(MachineId()), 1) << text;
    }
}

}  // namespace
}  // namespace velmora::testing
