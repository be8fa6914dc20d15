/*
 * Plays a single level from a fresh boot to a filled result. PlayLevelWithBot goes through fixed
 * stages: boot, splash, item levels, level scene, play, result. A stage that fails puts its reason
 * in the result's error and returns at once, leaving finished and won false. Changes made other
 * than by taps, the item levels and the scene load, go through the input recorder so that a replay
 * can repeat them.
 */
#include "bots/bot_runner.hpp"

#include "bots/bot_play.hpp"

#include <memory>
#include <system_error>

#include "core/game.hpp"
#include "core/game_commands.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/scratch_folder.hpp"
#include "engine/time/date_time.hpp"
#include "engine/time/time_source.hpp"
#include "level/level_layout.hpp"
#include "level/level_snapshot.hpp"

namespace velmora {

namespace {

constexpr int kFramesPerSecond = 60;

// The right scene name is not enough: a scene change still under way counts as unsettled. A
// missing scene or controller also gives false, so a StepUntil on this keeps stepping instead of
// failing.
bool SceneSettled(engine::Engine& engine, const std::string& name) {
    const engine::Scene* active = engine.scenes().activeScene();
    const SceneController* scenes = SceneController::Instance(engine);
    return active && active->name() == name && scenes && !scenes->isChanging();
}

// The item levels the run plays with (item id -> level): the campaign's as given, else each of
// the hotel's items raised to its recommended or top level where the fresh save has it lower.
std::map<int, int> RunItemLevels(engine::Engine& engine, const BotLevelRun& run) {
    if (run.upgrades == BotUpgrades::Campaign) {
        return run.itemLevels;
    }
    std::map<int, int> levels;
    DataController* data = DataController::Instance(engine);
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(run.hotel) : nullptr;
    // An empty map means no item is to change. Missing data ends the same way, without an error
    // here; PlayLevelWithBot reports an unknown hotel later.
    if (!data || !hotel || run.upgrades == BotUpgrades::None) {
        return levels;
    }
    auto raise = [&](const ItemData& item) {
        const int level = run.upgrades == BotUpgrades::Max
                              ? item.MaxLevel()
                              : hotels->GetItemRecommendLevel(item.id, run.hotel, run.level);
        // The comparison uses a level already chosen in this pass before the saved one, so an item
        // listed twice keeps its higher level. With a saved level of 1, a recommended 3 is stored;
        // with a saved 3, a recommended 2 is left out, so nothing is ever lowered.
        const auto known = levels.find(item.id);
        const int current = known != levels.end() ? known->second : data->GetItemLevel(item.id);
        if (level > current) {
            levels[item.id] = level;
        }
    };
    for (const auto& item : hotel->rooms) {
        raise(item);
    }
    for (const auto& item : hotel->machines) {
        raise(item);
    }
    for (const auto& item : hotel->ingredients) {
        raise(item);
    }
    return levels;
}

// Writes the run's item levels into the player's record as a game command, so that a recorded
// play makes the same change on the same tick when it replays.
bool SetUpgrades(engine::Engine& engine, const BotLevelRun& run) {
    // None sends no command at all and counts as success. The other choices send one even when the
    // map is empty.
    if (run.upgrades == BotUpgrades::None) {
        return true;
    }
    return engine.system<engine::InputRecorder>().RunGameCommand(
        ItemLevelsCommand(RunItemLevels(engine, run)));
}

// Copies the level's counters only; the verdict, taps and play time come from the play's outcome.
// Two losses counted in guestOut and one in noServeCount give guestsLost 3.
void Fill(BotLevelResult& result, const LevelSnapshot& s) {
    result.objective = s.objective;
    result.objectiveGain = s.objectiveGain;
    result.coins = s.coinGain;
    result.likes = s.likeGain;
    result.happy = s.happyGain;
    result.guestsLost = s.guestOut + s.noServeCount;
    result.thrown = s.throwCount;
    result.secondChances = s.retryCount;
    result.guests = s.totalSpawnedCustomer;
}

}  // namespace

std::string_view BotUpgradesName(BotUpgrades upgrades) {
    switch (upgrades) {
        case BotUpgrades::None:
            return "none";
        case BotUpgrades::Recommended:
            return "recommended";
        case BotUpgrades::Max:
            return "max";
        case BotUpgrades::Campaign:
            return "campaign";
    }
    return "unknown";
}

std::optional<BotUpgrades> BotUpgradesFromName(std::string_view name) {
    // Each kind must be listed here to be found by name. The fallback name "unknown" matches none
    // of them and gives no value.
    for (BotUpgrades u :
         {BotUpgrades::None, BotUpgrades::Recommended, BotUpgrades::Max, BotUpgrades::Campaign}) {
        if (BotUpgradesName(u) == name) {
            return u;
        }
    }
    return std::nullopt;
}

namespace {

// Steps a booted game until the splash screen shows, and a second more for the save to load.
bool StepToSplash(engine::Engine& engine) {
    // The limit is 30 * 60 = 1800 frames, after which the boot counts as failed.
    if (!engine.StepUntil([&] { return SceneSettled(engine, "Splash"); }, 30 * kFramesPerSecond)) {
        return false;
    }
    engine.StepSeconds(1);
    return true;
}

}  // namespace

BotLevelResult PlayLevelWithBot(const BotLevelRun& run) {
    BotLevelResult result;
    result.hotel = run.hotel;
    result.level = run.level;
    result.seed = run.seed;

    // The folder is declared before the game, so it is destroyed after it: locals go in reverse
    // order, and the game has its data folder until its own end.
    engine::ScratchFolder folder("velmora-bot-");  // the run's data folder
    Game game(BotEngineOptions(folder.path(), run.contentDir, run.seed));
    engine::Engine& engine = game.engine();
    game.SetAdsMode(AdsMode::None);
    auto& recorder = engine.system<engine::InputRecorder>();
    // The recorder's session begins before Boot() and its file is started after it. Both steps are
    // skipped without a record file.
    if (!run.recordFile.empty()) {
        recorder.BeginSession();
    }
    game.Boot();
    if (!run.recordFile.empty()) {
        std::string error;
        if (!recorder.StartFile(run.recordFile, error)) {
            result.error = error;
            return result;
        }
    }
    // Stops the recording on every return from here on, early failures included. Being declared
    // after the game, it is destroyed first, while the recorder it refers to still exists.
    struct StopRecording {
        engine::InputRecorder& recorder;
        ~StopRecording() { recorder.StopFile(); }
    } stop{recorder};
    if (!StepToSplash(engine)) {
        result.error = "the game did not boot";
        return result;
    }
    if (!SetUpgrades(engine, run)) {
        result.error = "the item levels could not be set";
        return result;
    }

    // The level is looked up before any scene is loaded, so an unknown hotel or level ends with a
    // clear error instead of a failed load.
    LevelDataController* levels = LevelDataController::Instance(engine);
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const auto level = levels ? levels->GetLevelData(run.hotel, run.level) : nullptr;
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(run.hotel) : nullptr;
    if (!level || !hotel) {
        result.error = "no such level";
        return result;
    }
    // A level's scene is named by its hotel's scene name followed by the level's own suffix.
    const std::string sceneName = hotel->sceneName + level->suffix;
    const bool loading = SceneController::Instance(engine)->LoadScene(sceneName);
    // Only an accepted load is recorded, so a replay does not ask for a scene this play never
    // opened.
    if (loading) {
        // The change is part of the session, as the driver's load is: a replay makes it too.
        engine::InputCommand command;
        command.kind = engine::InputCommandKind::LoadScene;
        command.name = sceneName;
        recorder.Record(command);
    }
    // When the load was refused, the short circuit skips the wait of up to 1800 frames.
    if (!loading ||
        !engine.StepUntil([&] { return SceneSettled(engine, sceneName); }, 30 * kFramesPerSecond)) {
        result.error = "the level scene " + sceneName + " did not load";
        return result;
    }
    // The layout is read once: the snapshots take the stations' products from it.
    const std::optional<LevelLayout> layout = RunningLevelLayout(engine);
    std::unique_ptr<BotPolicy> bot = MakeBotPolicy(run.policy);
    engine::Random random(run.seed, kBotRandomStream);
    const BotPlayOutcome play = PlayRunningLevel(engine, *bot, random, layout ? &*layout : nullptr,
                                                 LevelFrameBudget(level->limitTime));
    result.taps = play.taps;
    result.playedSeconds = play.playedSeconds;
    // The counters are filled in before the check on ended, so a level that ran out of frames
    // still reports how far it got.
    if (play.last) {
        Fill(result, *play.last);
    }
    if (!play.ended) {
        result.error = play.error;
        return result;
    }
    result.finished = true;
    // ended implies that won holds a value, so it is read after the check above.
    result.won = *play.won;
    return result;
}

}  // namespace velmora
