// velmora: plays Velmora Hotel. `velmora --headless` runs the same game without a window, driven by
// one command a line (see the README).
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "balance_main.hpp"
#include "bot_main.hpp"
#include "core/game.hpp"
#include "engine/automation/driver.hpp"
#include "engine/automation/replay_commands.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/folder_lock.hpp"
#include "engine/storage/paths.hpp"
#include "replay_main.hpp"
#include "validate_content.hpp"
#include "window_main.hpp"

namespace {

// `script` starts as "-", which stands for standard input. `seed` is optional because 0 is a valid
// seed and could not also mean that none was given.
struct CommandLine {
    bool headless = false;
    bool render = false;  // headless, drawing offscreen for screenshots
    std::string script = "-";
    std::string dataDir;
    std::string contentDir;
    std::string command;  // a sub-command such as validate-content
    std::optional<std::uint64_t> seed;
    std::string record;  // write the session to this replay file
    std::string replay;  // headless: play this replay file and check it
    velmora::AdsMode ads = velmora::AdsMode::Local;
    bool help = false;
};

const char* kUsage =
    "usage: velmora [--headless [--render] [--script FILE|-]]\n"
    "               [--data-dir DIR] [--content-dir DIR] [--seed N] [--record FILE]\n"
    "               [--ads local|none]\n"
    "       velmora --headless --replay FILE [--content-dir DIR]\n"
    "  --headless        run without a window, reading driver commands (one a line)\n"
    "  --render          with --headless: draw offscreen so that `screenshot FILE` works\n"
    "  --script FILE     read the commands from FILE instead of standard input\n"
    "  --data-dir DIR    keep the save and settings in DIR (also VELMORA_DATA_DIR)\n"
    "  --content-dir DIR read the shipped documents from DIR (also VELMORA_CONTENT_DIR)\n"
    "  --seed N          seed the game's randomness with N (otherwise drawn and logged)\n"
    "  --record FILE     record the session (inputs, start state, state hashes) to FILE\n"
    "  --replay FILE     with --headless: play a recorded session and check its state hashes\n"
    "  --ads local|none  the game's own advert cards (the default), or no adverts at all\n"
    "       velmora validate-content [--content-dir DIR]\n"
    "                    check every shipped document; one line per problem\n"
    "       velmora bot (--level H_L|all | --hotel N) [--policy planner|random|idle]\n"
    "                   [--seeds N] [--upgrades none|recommended|max|campaign] [--jobs N]\n"
    "                   [--json] [--record DIR]\n"
    "                    play levels headless with a bot; one line per level\n"
    "       velmora bot --campaign [--policy P] [--seed N] [--data-dir DIR] [--wins N] [--json]\n"
    "                    play the whole game from a fresh save through the lobby\n"
    "       velmora balance --out DIR [--seeds N] [--jobs N]\n"
    "                    every level with the three bots; DIR/balance.json and DIR/index.html\n";

// Reads the arguments from left to right, and a repeated option keeps its last value. --help only
// sets a flag and parsing goes on, so a bad option after it still ends in an error. Which options
// need each other is left to main.
bool Parse(int argc, char** argv, CommandLine& out) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size()) {
                std::cerr << "velmora: " << a << " needs a value\n";
                return false;
            }
            // The value is taken whatever it looks like, which is how `--script -` works although
            // "-" starts like an option.
            target = args[++i];
            return true;
        };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--render") {
            out.render = true;
        } else if (a == "--script") {
            if (!value(out.script)) {
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) {
                return false;
            }
        } else if (a == "--content-dir") {
            if (!value(out.contentDir)) {
                return false;
            }
        } else if (a == "--seed") {
            std::string text;
            if (!value(text)) {
                return false;
            }
            std::size_t used = 0;
            try {
                // stoull accepts a minus sign and wraps the number round, so "-1" would become
                // 2^64-1. Text starting with a minus is therefore not converted, and `used` stays
                // 0 for the check below.
                if (!text.empty() && text[0] != '-') {
                    out.seed = std::stoull(text, &used, 10);
                }
            } catch (const std::exception&) {
            }
            // The seed is stored before its text is checked to the end: "12x" sets 12 but uses 2
            // of 3 characters, so it is refused here.
            if (!out.seed || used != text.size()) {
                std::cerr << "velmora: --seed takes a whole number from 0 to 2^64-1, got '" << text
                          << "'\n";
                return false;
            }
        } else if (a == "--record") {
            if (!value(out.record)) {
                return false;
            }
        } else if (a == "--replay") {
            if (!value(out.replay)) {
                return false;
            }
        } else if (a == "--ads") {
            std::string text;
            if (!value(text)) {
                return false;
            }
            const auto mode = velmora::ParseAdsMode(text);
            // The command line offers local and none; "ready" is turned down here whatever
            // ParseAdsMode makes of it.
            if (!mode || text == "ready") {
                std::cerr << "velmora: --ads takes local or none, got '" << text << "'\n";
                return false;
            }
            out.ads = *mode;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (!a.empty() && a[0] != '-' && out.command.empty()) {
            // The first bare word becomes the command, and options may stand before or after it. A
            // second bare word finds `command` taken and is reported as an unknown option.
            out.command = a;
        } else {
            std::cerr << "velmora: unknown option " << a << "\n" << kUsage;
            return false;
        }
    }
    return true;
}

// Runs one game from start to end without a window. The order of the steps matters: the journal
// and the renderer come before the boot, the record file after it, and the driver reads its first
// command only when the commands are registered.
int RunHeadless(const CommandLine& cl) {
    engine::EngineOptions options;
    options.headless = true;
    options.dataDir = cl.dataDir;
    options.contentDir = cl.contentDir;
    options.seed = cl.seed;
    velmora::Game game(options);
    game.SetAdsMode(cl.ads);
    // The log file lies in the game's data folder, which is known only once the engine has worked
    // out its paths.
    engine::Log::SetFile(game.engine().paths().persistentDataPath / "velmora.log");
    engine::Driver driver(game.engine());
    // The journal starts before the boot, so that `record FILE` can write the session whole.
    auto& recorder = game.engine().system<engine::InputRecorder>();
    // Only opens the journal; nothing is written to a file until StartFile names one.
    recorder.BeginSession();
    // The renderer comes before the boot so that the first scenes find the art's sprite sizes.
    auto renderer = cl.render ? velmora::app::AttachHeadlessRenderer(game, driver) : nullptr;
    game.Boot();
    // The file is started after the boot (no tick has run yet), so that its header carries what
    // the boot learnt of the outside world.
    if (!cl.record.empty()) {
        std::string error;
        if (!recorder.StartFile(cl.record, error)) {
            std::cerr << "velmora: " << error << "\n";
            return 2;
        }
    }
    game.RegisterDriverCommands(driver);
    const std::string contentDir = cl.contentDir;
    // The callback keeps its own copy of the content folder, so it does not depend on `cl` when
    // the driver calls it. A replay started by a command thus reads the same documents as this
    // session.
    engine::RegisterReplayCommands(driver, game.engine(), [contentDir](const auto& file) {
        return velmora::app::ReplaySession(file, contentDir);
    });
    if (cl.script == "-") {
        driver.Run(std::cin, std::cout);
    } else {
        std::ifstream in(cl.script);
        if (!in) {
            std::cerr << "velmora: cannot read script " << cl.script << "\n";
            return 2;
        }
        driver.Run(in, std::cout);
    }
    // Called even without --record, because a `record FILE` command in the script can have started
    // a file as well.
    recorder.StopFile();
    return 0;
}

}  // namespace

// Sorts out what to run, in a fixed order: bot and balance first, then help, validate-content and
// replay, and last the game itself. Only the game takes the folder lock; the branches before it
// return without one.
int main(int argc, char** argv) {
    // bot and balance have options of their own that Parse would refuse, so they are picked out
    // first and get the arguments after their name. They must therefore be the very first word,
    // unlike validate-content, which Parse also finds after options.
    if (argc > 1 && std::string(argv[1]) == "bot") {
        return velmora::app::ReportContentErrors([&] {
            return velmora::app::RunBotCommand(std::vector<std::string>(argv + 2, argv + argc));
        });
    }
    if (argc > 1 && std::string(argv[1]) == "balance") {
        return velmora::app::ReportContentErrors([&] {
            return velmora::app::RunBalanceCommand(std::vector<std::string>(argv + 2, argv + argc));
        });
    }
    CommandLine cl;
    if (!Parse(argc, argv, cl)) {
        return 2;
    }
    if (cl.help) {
        std::cout << kUsage;
        return 0;
    }
    if (cl.command == "validate-content") {
        return velmora::app::RunValidateContent(cl.contentDir);
    }
    if (!cl.command.empty()) {
        std::cerr << "velmora: unknown command " << cl.command << "\n" << kUsage;
        return 2;
    }
    if (!cl.replay.empty()) {
        // Asks for --headless instead of assuming it, so that nobody waits for a window that a
        // replay does not open.
        if (!cl.headless) {
            std::cerr << "velmora: --replay plays headless; add --headless\n";
            return 2;
        }
        return velmora::app::ReportContentErrors(
            [&cl] { return velmora::app::RunReplay(cl.replay, cl.contentDir); });
    }
    // One game per data folder, held until the process ends: a second copy would overwrite the
    // first one's progress with its own.
    std::string lockError;
    // The lock must cover the folder the game will really use, so the path is worked out from the
    // same two folders and the default appName, which RunHeadless leaves as it is too.
    const auto dataFolder =
        engine::Paths::Resolve(engine::EngineOptions{}.appName, cl.dataDir, cl.contentDir)
            .persistentDataPath;
    // Kept in a local of main, so it is still held while the return statement below runs the whole
    // game. Dropping the variable or moving it into an inner block would free the folder too
    // early.
    const auto folderLock = engine::FolderLock::Acquire(dataFolder, &lockError);
    if (!folderLock) {
        std::cerr << "velmora: " << lockError << "\n";
        return 1;
    }
    // Both ways of playing run inside ReportContentErrors, as bot, balance and replay do, and the
    // status they return becomes that of the process. --script and --render are not passed to the
    // window.
    return velmora::app::ReportContentErrors([&cl] {
        if (!cl.headless) {
            return velmora::app::RunWindow(cl.dataDir, cl.contentDir, cl.seed, cl.record, cl.ads);
        }
        return RunHeadless(cl);
    });
}
