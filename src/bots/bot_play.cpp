/*
 * Drives one running level with a bot, from the first snapshot to a decided outcome or a spent
 * frame budget. PlayRunningLevel repeats one cycle: take a snapshot, pick an action from the
 * level's phase, tap, then step the engine. Time moves through the frames stepped here, so each
 * cycle must step some. The other functions prepare what it needs: the engine options, the floor
 * plan and the budget.
 */
#include "bots/bot_play.hpp"

#include "bots/bot_policy.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/date_time.hpp"
#include "engine/time/time_source.hpp"
#include "level/game_controller.hpp"
#include "level/level_layout.hpp"

namespace velmora {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kSecondChanceFrames = kFramesPerSecond / 4;  // between looks at an offer

// Taps a UI button by name when it is on screen; returns whether it took the tap.
bool TapButton(engine::Engine& engine, const char* name) {
    // A button that exists but is hidden counts as absent. The result is true when the router
    // reports a UI hit, which lets callers fall through to another button.
    const engine::GameObject* button = engine.scenes().Find(name);
    if (!button || !button->activeInHierarchy()) {
        return false;
    }
    return engine.system<engine::InputRouter>().TapNamed(name) == engine::TapOutcome::Ui;
}

}  // namespace

std::optional<LevelLayout> RunningLevelLayout(engine::Engine& engine) {
    const GameController* game = GameController::Instance(engine);
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    // Each link may be missing (controller, current level, hotel data), and any gap ends as a null
    // hotel and no layout.
    const HotelData* hotel = game && game->currentLevel && hotels
                                 ? hotels->GetHotelDataById(game->currentLevel->chapter)
                                 : nullptr;
    if (!hotel) {
        return std::nullopt;
    }
    const std::string document = LevelLayoutDocument(hotel->sceneName);
    const auto doc = engine.assets().Load(document);
    if (!doc) {
        return std::nullopt;
    }
    return ReadLevelLayout(doc->text, document);
}

engine::EngineOptions BotEngineOptions(const std::filesystem::path& dataDir,
                                       const std::filesystem::path& contentDir,
                                       std::uint64_t seed) {
    engine::EngineOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.timeSource = std::make_shared<engine::ManualTimeSource>();
    options.seed = seed;
    return options;
}

long long LevelFrameBudget(int limitTimeSeconds) {
    // Widening to long long comes before the doubling, so a large limit cannot overflow int. A 60
    // second level gets (120 + 30) * 60 = 9000 frames.
    return (static_cast<long long>(limitTimeSeconds) * 2 + 30) * kFramesPerSecond;
}

BotPlayOutcome PlayRunningLevel(engine::Engine& engine, BotPolicy& bot, engine::Random& random,
                                const LevelLayout* layout, long long maxFrames,
                                SecondChances secondChances) {
    BotPlayOutcome outcome;
    const double start = engine::MicrosToSeconds(engine.time().gameMicros());
    // The budget is checked once per cycle, so the last cycle may run a little past it. A policy's
    // idleFrames() must be above zero, or an empty decision would leave both the game and this
    // count standing still.
    for (long long frames = 0; frames < maxFrames;) {
        outcome.last = TakeLevelSnapshot(engine, layout);
        if (!outcome.last) {
            outcome.error = "no level is running";
            break;
        }
        const LevelSnapshot& level = *outcome.last;
        if (level.won) {
            // ended and won are set together, so callers may read won once ended is true.
            outcome.ended = true;
            outcome.won = level.won;
            break;
        }
        int wait = bot.idleFrames();
        if (level.phase == "Idle" || level.phase == "Starting") {
            // The target card: Play starts the level at once (it would close by itself anyway).
            TapButton(engine, "TargetPlayButton");
            wait = kSecondChanceFrames;
        } else if (level.phase == "ViolationShown" || level.phase == "AwaitingSecondChance") {
            const bool took = secondChances == SecondChances::TakeFree &&
                              TapButton(engine, "SecondChanceTutorial/ContinueButton");
            // The close buttons are tried when the free offer was not taken, whether declined by
            // choice or not on screen. The advert variant is the last resort.
            if (!took && !TapButton(engine, "SecondChanceCloseButton")) {
                TapButton(engine, "AdsSecondChanceCloseButton");
            }
            wait = kSecondChanceFrames;
        } else {
            // All taps of one decision rest on the same snapshot; it is not refreshed between
            // them. Three taps and a busy wait of 10 use 13 frames of the budget.
            const std::vector<BotTap> taps = bot.Decide(level, random);
            for (const BotTap& tap : taps) {
                engine.system<engine::InputRouter>().TapAt(tap.screen.x, tap.screen.y);
                engine.StepFrames(1);
                ++frames;
                ++outcome.taps;
            }
            wait = taps.empty() ? bot.idleFrames() : bot.busyFrames();
        }
        engine.StepFrames(wait);
        frames += wait;
    }
    // An error set inside the loop is kept; the budget message is for a loop that simply ran out.
    if (!outcome.ended && outcome.error.empty()) {
        outcome.error = "the level did not end within its frame budget";
    }
    outcome.playedSeconds = engine::MicrosToSeconds(engine.time().gameMicros()) - start;
    return outcome;
}

}  // namespace velmora
