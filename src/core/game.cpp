/*
 * Starts the hotel game on an engine and opens it to automation. Boot attaches the persistent
 * services to one root object, switches it on, then hooks the player's record into the state hash
 * and gives the input recorder its environment values and replay handlers. The driver commands are
 * lambdas that look up the engine's systems when they run, answer with JSON text and report
 * failure by throwing DriverError. Changes a replay must repeat, such as a scene load or a clock
 * move, go through the same recorder. The chosen advert mode is shared by Boot, SetAdsMode and the
 * "ads" command.
 */
#include "core/game.hpp"

#include <cmath>
#include <sstream>

#include "bots/bot_play.hpp"
#include "bots/bot_policy.hpp"
#include "core/audio_controller.hpp"
#include "core/back_button.hpp"
#include "core/boot_sequence.hpp"
#include "core/game_commands.hpp"
#include "core/message_manager.hpp"
#include "core/queue_popup_controller.hpp"
#include "core/scene_builders.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/app/application_events.hpp"
#include "engine/automation/driver.hpp"
#include "engine/automation/state_hash.hpp"
#include "engine/automation/tree_json.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/input_router.hpp"
#include "engine/log/log.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/async_scene_loader.hpp"
#include "level/game_controller.hpp"
#include "level/level_state.hpp"
#include "online/game_services.hpp"
#include "screens/lobby/lobby_state_json.hpp"

namespace velmora {

namespace {

// std::stof stops at the first character it can't use, so "12px" would pass as 12; comparing the
// used length (2) with the text's length (4) rejects it. It also accepts "nan" and "inf", which
// the finite check turns away.
float ParseCoordinate(const std::string& text) {
    try {
        size_t used = 0;
        const float value = std::stof(text, &used);
        if (used == text.size() && std::isfinite(value)) {
            return value;
        }
    } catch (const std::exception&) {
    }
    // Reached by a partly read or non-finite number as well as by the exceptions std::stof throws,
    // so the driver sees one kind of error for them all.
    throw engine::DriverError("expected a screen coordinate in pixels, got '" + text + "'");
}

const char* OutcomeName(engine::TapOutcome outcome) {
    switch (outcome) {
        case engine::TapOutcome::Ui:
            return "ui";
        case engine::TapOutcome::World:
            return "world";
        case engine::TapOutcome::Nothing:
            return "nothing";
        case engine::TapOutcome::NotFound:
            return "not-found";
    }
    // The switch has no default, which lets a compiler warn when an enumerator is added; this line
    // only serves a value outside the enum.
    return "nothing";
}

const char* RemoteFetchStatusName(RemoteFetchStatus status) {
    switch (status) {
        case RemoteFetchStatus::Unavailable:
            return "unavailable";
        case RemoteFetchStatus::Pending:
            return "pending";
        case RemoteFetchStatus::Completed:
            return "completed";
        case RemoteFetchStatus::Failed:
            return "failed";
    }
    return "unavailable";
}

}  // namespace

// The engine exists from construction on, so it can be configured through engine() before Boot
// adds the game to it.
Game::Game(engine::EngineOptions options)
    : engine_(std::make_unique<engine::Engine>(std::move(options))) {}

Game::~Game() = default;

void Game::Boot() {
    engine::Engine& eng = *engine_;
    // Registered ahead of the services, so the builders are in place before any of them becomes
    // active.
    RegisterSceneBuilders(eng.system<engine::AsyncSceneLoader>());

    engine::Scene& first = eng.scenes().CreateScene("Boot");
    eng.scenes().SetActiveScene(first);

    // The persistent services, in the order the rest of the game relies on: the bus first, then
    // scene changes, audio, the pop-up queue; the remote-configuration service is the engine-wide
    // GameServices system, reached (and so started) here.
    engine::GameObject& services = first.CreateRoot("Services", false);
    // The root is created with false and switched on only by SetActive(true) below, so the whole
    // set is attached before the object becomes active. Keep new services between those two
    // points.
    services.AddComponent<MessageManager>();
    services.AddComponent<SceneController>();
    services.AddComponent<AudioController>();
    services.AddComponent<QueuePopupController>();
    services.AddComponent<BackButton>();
    // The local advert stand-in, unless a test installed its own service first.
    if (GameServices& online = eng.system<GameServices>(); !online.adsInstalled()) {
        // A mode given to SetAdsMode before Boot takes effect here, because the service is built
        // from the stored value.
        online.SetAds(std::make_unique<LocalAdService>(eng, adsMode_));
    }
    services.AddComponent<BootSequence>();
    services.SetActive(true);

    // The player's record decides play as much as the scene does; it joins the state hash as
    // its JSON text (the save file itself is written off the frame, so its bytes lag).
    eng.system<engine::StateHashSources>().Add(
        engine::StatePart::Save, [&eng](engine::StateHasher& hasher) {
            // Looked up at each hash instead of being captured, since the controller or its record
            // may not be there yet. The presence flag goes in first, so a missing record still
            // contributes to the hash.
            const DataController* data = DataController::Instance(eng);
            hasher.Bool(data && data->gameData);
            if (data && data->gameData) {
                hasher.Text(data->gameData->ToJson());
            }
        });
    // What the outside world answered at the start, for the replay file's header.
    auto& recorder = eng.system<engine::InputRecorder>();
    recorder.SetEnvironment("ads", ToString(adsMode_));
    // Used when a replay reaches a recorded scene change. A refusal is logged and not thrown, so
    // the replay carries on.
    recorder.SetSceneLoader([&eng](const std::string& name) {
        if (SceneController* scenes = SceneController::Instance(eng);
            !scenes || !scenes->LoadScene(name)) {
            engine::Log::Warn("the recorded change to scene '", name, "' was refused");
        }
    });
    recorder.SetGameCommandHandler(
        [&eng](const std::string& text) { return RunGameCommand(eng, text); });
    // Read after the services were switched on, so it is the status at this moment: a fetch still
    // under way is noted as "pending", and a later result doesn't alter this entry.
    recorder.SetEnvironment(
        "remoteConfig",
        RemoteFetchStatusName(eng.system<GameServices>().remoteConfig().fetchStatus()));

    engine::Log::Info("Velmora Hotel booted; data folder ",
                      eng.paths().persistentDataPath.string());
}

// The mode is stored first, so that Boot can pick it up. The cast leaves a service of another
// type, such as one a test installed, as it is; the stored mode and the recorder's "ads" entry
// change in either case.
void Game::SetAdsMode(AdsMode mode) {
    adsMode_ = mode;
    if (auto* local = dynamic_cast<LocalAdService*>(&engine_->system<GameServices>().ads())) {
        local->SetMode(mode);
    }
    engine_->system<engine::InputRecorder>().SetEnvironment("ads", ToString(mode));
}

// The handlers keep a raw engine pointer, and "ads" keeps `this`, so this Game must outlive any
// use the driver makes of them.
void Game::RegisterDriverCommands(engine::Driver& driver) {
    engine::Engine* eng = engine_.get();
    driver.Register("tap", "tap NAME: taps the named object or button (\"a/b\" for a path)",
                    [eng](const std::vector<std::string>& args) {
                        const auto outcome = eng->system<engine::InputRouter>().TapNamed(args[0]);
                        // A missing object is an error, while a tap that hit an existing object
                        // without effect is a normal reply, for example
                        // {"target":"Play","outcome":"nothing"}.
                        if (outcome == engine::TapOutcome::NotFound) {
                            throw engine::DriverError("no active object named '" + args[0] + "'");
                        }
                        return std::string("{\"target\":") + engine::Driver::Quote(args[0]) +
                               ",\"outcome\":\"" + OutcomeName(outcome) + "\"}";
                    });
    driver.Register(
        "bot", "bot POLICY: a bot (planner, random or idle) plays the current level to its result",
        [eng](const std::vector<std::string>& args) {
            const auto kind = BotPolicyFromName(args[0]);
            if (!kind) {
                throw engine::DriverError("no bot '" + args[0] + "' (planner, random or idle)");
            }
            const GameController* game = GameController::Instance(*eng);
            // Checked before the bot is made, because the frame budget below is read from the
            // current level.
            if (!game || !game->currentLevel) {
                throw engine::DriverError("no level is running");
            }
            const std::optional<LevelLayout> layout = RunningLevelLayout(*eng);
            std::unique_ptr<BotPolicy> bot = MakeBotPolicy(*kind);
            // The bot draws from a stream of its own, so that it never shifts the game's draws.
            engine::Random random(eng->random().seed(), kBotRandomStream);
            // Plays the level within this one command, so the reply comes only once play has
            // stopped. The layout is optional and passed as null when there is none; the budget,
            // worked out from the level's time limit, caps the frames.
            const BotPlayOutcome play =
                PlayRunningLevel(*eng, *bot, random, layout ? &*layout : nullptr,
                                 LevelFrameBudget(game->currentLevel->limitTime));
            // Has to come before the reply is built: `won` is dereferenced there, which needs a
            // run that reached its result.
            if (!play.ended) {
                throw engine::DriverError("the bot stopped: " + play.error);
            }
            std::ostringstream out;
            out << "{\"policy\":\"" << BotPolicyName(*kind)
                << "\",\"won\":" << (*play.won ? "true" : "false") << ",\"taps\":" << play.taps
                << ",\"playedSeconds\":" << play.playedSeconds << "}";
            return out.str();
        });
    driver.Register("tap-at", "tap-at X Y: taps the screen point (pixels from the top-left corner)",
                    [eng](const std::vector<std::string>& args) {
                        // Both numbers are parsed before the tap, so a bad Y leaves the game
                        // untouched.
                        const float x = ParseCoordinate(args[0]);
                        const float y = ParseCoordinate(args[1]);
                        const auto outcome = eng->system<engine::InputRouter>().TapAt(x, y);
                        std::ostringstream out;
                        // The stream prints six significant digits by default, so 1234.567 is
                        // echoed as 1234.57 although the tap used the parsed value.
                        out << "{\"x\":" << x << ",\"y\":" << y << ",\"outcome\":\""
                            << OutcomeName(outcome) << "\"}";
                        return out.str();
                    });
    driver.Register(
        "load", "load SCENE: changes scene through the loading screen",
        [eng](const std::vector<std::string>& args) {
            SceneController* scenes = SceneController::Instance(*eng);
            if (!scenes) {
                throw engine::DriverError("the game has not booted");
            }
            // A name that can never load is said so first, even while another change runs.
            if (const std::string refusal = WhyNotLoadableByName(*eng, args[0]); !refusal.empty()) {
                throw engine::DriverError(refusal);
            }
            // Told apart from the other refusals because it passes with time, and the caller can
            // simply repeat the command.
            if (scenes->isChanging()) {
                throw engine::DriverError("a scene change is already running; try again after it");
            }
            if (!scenes->LoadScene(args[0])) {
                throw engine::DriverError("the change to '" + args[0] + "' was refused");
            }
            // A change the driver asked for is part of the session: a replay makes it too.
            engine::InputCommand command;
            // Built only after LoadScene accepted the change, so a refused one never enters the
            // session.
            command.kind = engine::InputCommandKind::LoadScene;
            command.name = args[0];
            // The change has already been made above, so the command is only noted here;
            // "set-clock" hands its command to Apply instead, which also carries it out.
            eng->system<engine::InputRecorder>().Record(command);
            return "{\"loading\":" + engine::Driver::Quote(args[0]) + "}";
        });
    driver.Register(
        "scene", "scene: the loaded scenes and the active one",
        [eng](const std::vector<std::string>&) {
            std::string loaded;
            // Empty slots are skipped. The comma depends on the text so far and not on the index,
            // so a skipped first slot leaves no stray comma.
            for (const auto& s : eng->scenes().Scenes()) {
                if (s) {
                    loaded += (loaded.empty() ? "" : ",") + engine::Driver::Quote(s->name());
                }
            }
            const engine::Scene* active = eng->scenes().activeScene();
            const SceneController* scenes = SceneController::Instance(*eng);
            // With no active scene the name is an empty string, and without a SceneController
            // "changing" is false, so this command also answers before Boot.
            return "{\"active\":" + engine::Driver::Quote(active ? active->name() : "") +
                   ",\"loaded\":[" + loaded +
                   "],\"changing\":" + (scenes && scenes->isChanging() ? "true" : "false") + "}";
        });
    driver.Register("state",
                    "state: the running level (counters, guests, lines, clerk, stations) or the "
                    "lobby (hotel on show, next level, currencies, panels, buttons) as JSON",
                    [eng](const std::vector<std::string>&) {
                        // An empty text means that no level is running. The level is asked first,
                        // so it wins if a lobby could be described too.
                        const std::string level = LevelStateJson(*eng);
                        if (!level.empty()) {
                            return "{\"state\":" + level + "}";
                        }
                        const std::string lobby = LobbyStateJson(*eng);
                        if (lobby.empty()) {
                            throw engine::DriverError("no level or lobby is running");
                        }
                        // The lobby is nested under a "scene" key, which gives a reader of the
                        // reply a way to tell it from a level's state.
                        return "{\"state\":{\"scene\":\"Menu\",\"lobby\":" + lobby + "}}";
                    });
    driver.Register("tree", "tree [NAME]: the object tree (or one object's subtree) as JSON",
                    [eng](const std::vector<std::string>& args) {
                        if (args.empty()) {
                            // Without a name the reply covers the loaded scenes; with one, only
                            // that object and what is below it.
                            return "{\"tree\":" + engine::TreeJson::Scenes(*eng) + "}";
                        }
                        const engine::GameObject* object = eng->scenes().Find(args[0]);
                        if (!object) {
                            throw engine::DriverError("no object named '" + args[0] + "'");
                        }
                        return "{\"tree\":" + engine::TreeJson::Object(*object) + "}";
                    });
    driver.Register("app", "app back|background|foreground: what the platform tells the game",
                    [eng](const std::vector<std::string>& args) {
                        static const std::pair<const char*, engine::ApplicationEvent> kEvents[] = {
                            {"back", engine::ApplicationEvent::BackPressed},
                            {"background", engine::ApplicationEvent::WentToBackground},
                            {"foreground", engine::ApplicationEvent::Returned},
                        };
                        // The word must match exactly, so "Back" runs through the loop and ends in
                        // the usage error. The event is raised before the reply is made.
                        for (const auto& [name, event] : kEvents) {
                            if (args[0] == name) {
                                eng->system<engine::ApplicationEvents>().Raise(event);
                                return "{\"event\":" + engine::Driver::Quote(name) + "}";
                            }
                        }
                        throw engine::DriverError("usage: app back|background|foreground");
                    });
    driver.Register(
        "ads",
        "ads [ready|none]: switches the local adverts on or off; alone, says which and "
        "whether a card shows",
        [this, eng](const std::vector<std::string>& args) {
            // Fetched at each call, because the service can be replaced after the commands were
            // registered.
            const IAdService& service = eng->system<GameServices>().ads();
            if (!args.empty()) {
                const auto mode = ParseAdsMode(args[0]);
                if (!mode) {
                    throw engine::DriverError("usage: ads [ready|none]");
                }
                // SetAdsMode leaves a service of another type alone, so without this check the
                // reply would report a switch that never happened.
                if (!dynamic_cast<const LocalAdService*>(&service)) {
                    throw engine::DriverError("the adverts are not the local stand-in's");
                }
                // The replay file keeps the mode of its start only, so it could not repeat this.
                if (eng->system<engine::InputRecorder>().isWritingFile()) {
                    throw engine::DriverError("the adverts cannot be switched while recording");
                }
                // Goes through SetAdsMode so that the stored mode, the running service and the
                // recorder's entry stay in step.
                SetAdsMode(*mode);
                return "{\"ads\":" + engine::Driver::Quote(ToString(*mode)) + "}";
            }
            // A service other than the local one has no mode to report and is shown as "external";
            // whether a card shows is asked through the common interface.
            const auto* local = dynamic_cast<const LocalAdService*>(&service);
            const char* mode = local ? ToString(local->mode()) : "external";
            return "{\"ads\":" + engine::Driver::Quote(mode) +
                   ",\"showing\":" + (service.isShowing() ? "true" : "false") + "}";
        });
    driver.Register(
        "set-clock", "set-clock ISO-8601: moves the wall clock (UTC) to that moment",
        [eng](const std::vector<std::string>& args) {
            // Null when the engine doesn't run on a manual clock; real time can't be moved.
            engine::ManualTimeSource* clock = eng->manualClock();
            if (!clock) {
                throw engine::DriverError("set-clock needs the manual clock (headless mode)");
            }
            const auto when = engine::DateTime::ParseIso8601(args[0]);
            if (!when) {
                throw engine::DriverError(
                    "expected a real ISO-8601 date-time such as "
                    "2026-01-31T12:00:00Z, got '" +
                    args[0] + "'");
            }
            // Through the recorder, so that a replay moves the clock on the same tick.
            engine::InputCommand command;
            command.kind = engine::InputCommandKind::SetClock;
            command.utcMicros = when->micros();
            eng->system<engine::InputRecorder>().Apply(command);
            // Read back from the engine and not copied from the argument, so the reply shows the
            // time the game now sees.
            return "{\"utc\":" + engine::Driver::Quote(eng->time().UtcNow().ToIso8601()) + "}";
        });
}

}  // namespace velmora
