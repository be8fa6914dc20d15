/*
 * Plays through the game's levels in one continuing save and reports each attempt and the final
 * state. PlayCampaign prepares the data folder and the game, then CampaignPlayer::Run calls Step
 * until the campaign is over. Each Step looks at the active scene and does one thing: press Play,
 * act in the lobby, play a level or leave its result. PlayLevel writes the attempt and the level's
 * record into the shared report. Stop is how a reason for being stuck gets there.
 */
#include "bots/campaign.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include "bots/bot_play.hpp"
#include "bots/campaign_parts.hpp"
#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/storage/scratch_folder.hpp"
#include "engine/time/time_source.hpp"
#include "level/game_controller.hpp"

namespace velmora {

namespace {

std::string LevelName(int hotel, int level) {
    return std::to_string(hotel) + "_" + std::to_string(level);
}

void ReadFinalState(engine::Engine& engine, CampaignReport& report) {
    DataController* data = DataController::Instance(engine);
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    // The frame count is stored before the check, so it is reported even when the controllers are
    // missing.
    report.frames = engine.time().frameCount();
    if (!data || !hotels) {
        return;
    }
    report.finalCoins = data->Coin();
    report.finalHearts = data->Heart();
    // Covers the items of every hotel, not just those visited, in one map keyed by item id.
    for (const HotelData& hotel : hotels->hotelsData) {
        auto add = [&](const ItemData& item) {
            report.finalItemLevels[item.id] = data->GetItemLevel(item.id);
        };
        std::for_each(hotel.rooms.begin(), hotel.rooms.end(), add);
        std::for_each(hotel.ingredients.begin(), hotel.ingredients.end(), add);
        std::for_each(hotel.machines.begin(), hotel.machines.end(), add);
    }
}

}  // namespace

// Gives null when the level has no record. The pointer leads into levels, so adding a record may
// leave it dangling.
const CampaignLevel* CampaignReport::Find(int hotel, int level) const {
    const auto it = std::find_if(levels.begin(), levels.end(), [&](const CampaignLevel& l) {
        return l.hotel == hotel && l.level == level;
    });
    return it == levels.end() ? nullptr : &*it;
}

CampaignPlayer::CampaignPlayer(engine::Engine& engine, const CampaignOptions& options,
                               CampaignReport& report)
    : engine_(engine),
      options_(options),
      report_(report),
      bot_(MakeBotPolicy(options.policy)),
      idle_(MakeBotPolicy(BotPolicyKind::Idle)),
      random_(options.seed, kBotRandomStream) {}

void CampaignPlayer::Run() {
    // The game boots to its splash screen; the catalogue is read once it has.
    if (!engine_.StepUntil(
            [&] {
                // The level data must exist as well as the splash, because levels() below
                // dereferences its controller without a check.
                const engine::Scene* active = engine_.scenes().activeScene();
                return active && active->name() == "Splash" &&
                       LevelDataController::Instance(engine_);
            },
            30 * kFps)) {
        Stop("the game did not reach its splash screen");
        return;
    }
    for (const auto& level : levels().levelsData) {
        catalogue_.emplace_back(level->chapter, level->id);
    }
    // Pairs sort by hotel first and level second, so (1, 10) comes before (2, 1).
    std::sort(catalogue_.begin(), catalogue_.end());
    report_.totalLevels = static_cast<int>(catalogue_.size());
    while (Step()) {
    }
}

// Takes one look at the screen and acts on it; false ends Run's loop. Branches that find nothing
// to do still let time pass, so that the next look can find something new.
bool CampaignPlayer::Step() {
    if (over_) {
        return false;
    }
    // Every look counts as quiet until PlayLevel sets the count back to zero. This ends a campaign
    // that keeps circling between screens without starting a level.
    if (++quietSteps_ > kStepsWithoutProgress) {
        const engine::Scene* active = engine_.scenes().activeScene();
        Stop("no level started in " + std::to_string(kStepsWithoutProgress) +
             " looks at the screen (" + (active ? active->name() : std::string("no scene")) +
             " on show)");
        return false;
    }
    const SceneController* scenes = SceneController::Instance(engine_);
    const engine::Scene* active = engine_.scenes().activeScene();
    if (!scenes || !active || scenes->isChanging()) {
        Frames(10);
        return true;
    }
    const std::string& scene = active->name();
    if (scene == "Splash") {
        // Its Play answers once the save has loaded.
        Tap(FindActive("PlayButton"));
        RealSeconds(0.5);
        return true;
    }
    if (scene == "Menu") {
        return InLobby();
    }
    if (GameController* loop = GameController::Instance(engine_)) {
        // played_ remembers the controller whose level was last played. A different one means a
        // fresh level to play; the same one means play is over and its result is to be left.
        if (played_.get() != loop) {
            PlayLevel(*loop);
        } else {
            OnResult(*loop);
        }
        return !over_;
    }
    Frames(10);
    return true;
}

// Finds the level's record or makes it on first arrival. Coins, item levels and prices are read at
// that moment, so retries do not change them. The reference points into report_.levels and holds
// until another record is added.
CampaignLevel& CampaignPlayer::RecordOf(int hotel, int level) {
    for (CampaignLevel& record : report_.levels) {
        if (record.hotel == hotel && record.level == level) {
            return record;
        }
    }
    CampaignLevel record;
    record.hotel = hotel;
    record.level = level;
    record.coinsBefore = data().Coin();
    if (const HotelDataController* hotels = HotelDataController::Instance(engine_)) {
        if (const HotelData* data = hotels->GetHotelDataById(hotel)) {
            auto add = [&](const ItemData& item) {
                record.itemLevels[item.id] = this->data().GetItemLevel(item.id);
            };
            std::for_each(data->rooms.begin(), data->rooms.end(), add);
            std::for_each(data->ingredients.begin(), data->ingredients.end(), add);
            std::for_each(data->machines.begin(), data->machines.end(), add);
        }
    }
    for (const CampaignWish& wish : Wishes()) {
        // Zero stands for no price yet. Prices of 300, 120 and 200 leave 120, and an empty wish
        // list leaves 0.
        if (record.cheapestUpgrade == 0 || wish.price < record.cheapestUpgrade) {
            record.cheapestUpgrade = wish.price;
        }
    }
    record.recommendedPrice = ReservedCoins(hotel, level - 1, 1);
    report_.levels.push_back(std::move(record));
    return report_.levels.back();
}

void CampaignPlayer::PlayLevel(GameController& loop) {
    // Set before play starts, so the next Step goes to OnResult instead of playing the same
    // controller twice.
    played_ = engine::Ref<GameController>(loop);
    if (!loop.currentLevel) {
        Stop("a level scene opened without a level");
        return;
    }
    quietSteps_ = 0;
    refused_.clear();
    const int hotel = loop.currentLevel->chapter;
    const int id = loop.currentLevel->id;
    CampaignLevel& record = RecordOf(hotel, id);
    const auto forced = options_.idleAttempts.find({hotel, id});
    // record.attempts still holds the number of earlier attempts here. A forced count of 2 gives
    // the idle bot attempts one and two, and the campaign's own bot the third.
    const bool idle = forced != options_.idleAttempts.end() && record.attempts < forced->second;
    BotPolicy& bot = idle ? *idle_ : *bot_;

    CampaignAttempt attempt;
    attempt.hotel = hotel;
    attempt.level = id;
    attempt.policy = bot.kind();
    // Hearts, coins and energy waits are read before play, so the attempt shows what the player
    // came in with.
    attempt.hearts = data().Heart();
    attempt.coins = data().Coin();
    attempt.energyWaits = report_.energyWaits;
    const auto layout = RunningLevelLayout(engine_);
    const BotPlayOutcome outcome =
        PlayRunningLevel(engine_, bot, random_, layout ? &*layout : nullptr,
                         LevelFrameBudget(loop.currentLevel->limitTime), SecondChances::TakeFree);
    attempt.finished = outcome.ended;
    attempt.won = outcome.won.value_or(false);
    attempt.playedSeconds = outcome.playedSeconds;
    // The attempt is stored before any check that may stop the campaign, so the one that ended it
    // is in the report too.
    report_.attempts.push_back(attempt);
    ++record.attempts;
    lastLevel_ = {hotel, id};
    // An unfinished level counts as neither a win nor a loss, and it ends the campaign at once
    // with no retry.
    if (!outcome.ended) {
        ++record.unfinished;
        Stop("level " + LevelName(hotel, id) + " did not end: " + outcome.error);
        return;
    }
    if (attempt.won) {
        ++record.wins;
        ++report_.wins;
        coinsNoted_ = false;
    } else {
        ++record.losses;
        ++report_.losses;
        // The limit is looked at after a loss only and counts every attempt at the level. With a
        // limit of 5, losing the fifth attempt stops the campaign, while winning it goes on.
        if (record.attempts >= options_.maxAttemptsPerLevel) {
            Stop("level " + LevelName(hotel, id) + " was lost " + std::to_string(record.losses) +
                 " times in " + std::to_string(record.attempts) + " attempts");
        }
    }
}

// Runs once per Step for as long as the played level's scene stays up. Each call does one thing
// and then lets time pass, so a press that had no effect is simply repeated.
void CampaignPlayer::OnResult(GameController& loop) {
    // An advert is closed first, and the result screen is left for a later call.
    if (CloseAdvertIfShown()) {
        RealSeconds(0.5);
        return;
    }
    if (loop.phase() != GameController::Phase::Result) {
        RealSeconds(0.25);
        return;
    }
    // Without a state machine the state is empty, no button is chosen, and the call just waits
    // half a second.
    const engine::ScreenMachine* screens = loop.mainStateMachine.get();
    const std::string state = screens ? screens->currentStateName() : "";
    // The win's tally counts up first and presses before it is done are ignored: the player
    // presses again a second later. A loss is retried from the lobby.
    const char* button = state == "WinState"    ? "WinContinueButton"
                         : state == "LoseState" ? "LoseRetryButton"
                                                : nullptr;
    if (button && Tap(FindActive(button))) {
        RealSeconds(1);
    } else {
        RealSeconds(0.5);
    }
}

void CampaignPlayer::Stop(std::string why) {
    // The first reason is kept; later calls cannot overwrite it.
    if (!over_) {
        report_.stuck = std::move(why);
    }
    over_ = true;
}

// The controller must exist when this is called: the pointer is dereferenced unchecked. The same
// holds for levels(), whose controller Run waits for.
DataController& CampaignPlayer::data() {
    return *DataController::Instance(engine_);
}

LevelDataController& CampaignPlayer::levels() {
    return *LevelDataController::Instance(engine_);
}

// Returns a report in every case; a folder that cannot be used gives one with stuck set and no
// game started.
CampaignReport PlayCampaign(const CampaignOptions& options) {
    CampaignReport report;
    report.policy = options.policy;
    report.seed = options.seed;
    // Declared outside the game's block, so a temporary folder outlives the game that writes into
    // it.
    std::optional<engine::ScratchFolder> temporary;  // the data folder when none was given
    std::filesystem::path folder = options.dataDir;
    if (folder.empty()) {
        temporary.emplace("velmora-campaign-");
        folder = temporary->path();
    } else {
        std::error_code error;
        // is_empty gives false when it fails, so an existing folder that cannot be read is refused
        // just like a full one.
        if (std::filesystem::exists(folder, error) && !std::filesystem::is_empty(folder, error)) {
            report.stuck = "the folder " + folder.string() +
                           " is not empty: a campaign starts from a fresh save and never plays "
                           "over one";
            return report;
        }
        std::filesystem::create_directories(folder, error);
        // The error code is tested, not the return value, because create_directories also returns
        // false for a folder that already exists.
        if (error) {
            report.stuck = "cannot make the folder " + folder.string() + ": " + error.message();
            return report;
        }
    }
    const engine::EngineOptions engineOptions =
        BotEngineOptions(folder, options.contentDir, options.seed);
    {
        Game game(engineOptions);
        // Adverts are not what the campaign measures: the local stand-in offers none.
        game.SetAdsMode(AdsMode::None);
        game.Boot();
        engine::Engine& engine = game.engine();
        CampaignPlayer player(engine, options, report);
        player.Run();
        // The final state is read while the engine still exists, and also when the campaign got
        // stuck.
        ReadFinalState(engine, report);
        if (DataController* data = DataController::Instance(engine)) {
            // The flush comes before the wait below, so that writes it queues are waited for as
            // well before the game is destroyed.
            data->FlushSave();
        }
        engine.fileWriter().WaitIdle();
    }
    return report;
}

}  // namespace velmora
