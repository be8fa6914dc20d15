/*
 * Plays chosen levels, or a whole campaign, with a bot and prints the outcome. RunBotCommand
 * parses the options and either leaves for RunCampaignCommand or turns the chosen levels and seeds
 * into a list of runs, which is played in one batch and summed up per level. The reference
 * campaign, the step that puts its item levels into runs and the catalogue listing are also used
 * by the balance command, so a change to them shifts its figures too. Where campaign upgrades are
 * wanted, the order is fixed: build the runs, play the campaign, give the upgrades, then play the
 * batch.
 */
#include "bot_main.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "bots/bot_batch.hpp"
#include "bots/campaign.hpp"
#include "data/catalogue_json.hpp"
#include "data/level_data.hpp"
#include "engine/assets/text_assets.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/paths.hpp"

namespace velmora::app {

namespace {

const char* kBotUsage =
    "usage: velmora bot (--level H_L|all | --hotel N) [--policy planner|random|idle]\n"
    "                   [--seeds N] [--upgrades none|recommended|max|campaign] [--jobs N]\n"
    "                   [--json] [--record DIR] [--content-dir DIR]\n"
    "       velmora bot --campaign [--policy planner|random|idle] [--seed N] [--data-dir DIR]\n"
    "                   [--wins N] [--json] [--content-dir DIR]\n";

// A 0 in `hotel`, `jobs` or `wins` means that the option was not given. The parser refuses 0 as a
// value for them, so the two cases cannot be confused.
struct BotCommandLine {
    std::string level;  // "H_L", "all" or empty
    int hotel = 0;
    BotPolicyKind policy = BotPolicyKind::Planner;
    int seeds = 20;
    BotUpgrades upgrades = BotUpgrades::Recommended;
    int jobs = 0;
    bool json = false;
    std::string contentDir;
    std::string recordDir;  // one replay file per play in this folder
    bool campaign = false;  // the whole game from a fresh save through the lobby
    int seed = 1;           // the campaign's
    int wins = 0;           // the campaign stops after this many levels won (0: the whole game)
    std::string dataDir;    // the campaign's save (empty: a temporary one)
};

// Accepts text only when stoi used all of it and the result is above 0: "7" gives 7, while "0",
// "7x" and "-3" give nothing. The exceptions for text without a number and for values beyond int
// end in the same empty result.
std::optional<int> PositiveNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(text, &used, 10);
        if (used == text.size() && n > 0) {
            return n;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Walks the arguments once and checks which options go together only after the loop, so their
// order on the command line does not matter. Each false comes after a message on std::cerr, and
// `out` may then be half filled.
bool ParseBotArgs(const std::vector<std::string>& args, BotCommandLine& out) {
    // `seed` starts at 1, which is also a value a user can type, so the number alone cannot show
    // whether --seed was given.
    bool seedGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Takes the next argument and moves `i` past it, so that the loop does not read the value
        // as an option. `a` refers to the option's own element and still names it in messages
        // after the move.
        auto value = [&] {
            if (i + 1 >= args.size()) {
                std::cerr << "velmora bot: " << a << " needs a value\n";
                return false;
            }
            v = args[++i];
            return true;
        };
        auto number = [&](int& target) {
            if (!value()) {
                return false;
            }
            const auto n = PositiveNumber(v);
            if (!n) {
                std::cerr << "velmora bot: " << a << " takes a whole number above 0, got '" << v
                          << "'\n";
                return false;
            }
            target = *n;
            return true;
        };
        if (a == "--level") {
            if (!value()) {
                return false;
            }
            out.level = v;
        } else if (a == "--hotel") {
            if (!number(out.hotel)) {
                return false;
            }
        } else if (a == "--policy") {
            if (!value()) {
                return false;
            }
            const auto policy = BotPolicyFromName(v);
            if (!policy) {
                std::cerr << "velmora bot: --policy takes planner, random or idle, got '" << v
                          << "'\n";
                return false;
            }
            out.policy = *policy;
        } else if (a == "--seeds") {
            if (!number(out.seeds)) {
                return false;
            }
        } else if (a == "--jobs") {
            if (!number(out.jobs)) {
                return false;
            }
        } else if (a == "--upgrades") {
            if (!value()) {
                return false;
            }
            const auto upgrades = BotUpgradesFromName(v);
            if (!upgrades) {
                std::cerr << "velmora bot: --upgrades takes none, recommended, max or campaign, "
                             "got '"
                          << v << "'\n";
                return false;
            }
            out.upgrades = *upgrades;
        } else if (a == "--json") {
            out.json = true;
        } else if (a == "--campaign") {
            out.campaign = true;
        } else if (a == "--seed") {
            if (!number(out.seed)) {
                return false;
            }
            seedGiven = true;
        } else if (a == "--wins") {
            if (!number(out.wins)) {
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value()) {
                return false;
            }
            out.dataDir = v;
        } else if (a == "--record") {
            if (!value()) {
                return false;
            }
            out.recordDir = v;
        } else if (a == "--content-dir") {
            if (!value()) {
                return false;
            }
            out.contentDir = v;
        } else {
            std::cerr << "velmora bot: unknown option " << a << "\n" << kBotUsage;
            return false;
        }
    }
    // A campaign leaves here, so the checks further down apply to level runs alone and a campaign
    // needs neither --level nor --hotel.
    if (out.campaign) {
        if (!out.level.empty() || out.hotel != 0 || !out.recordDir.empty()) {
            std::cerr << "velmora bot: --campaign plays every level itself; --level, --hotel and "
                         "--record do not go with it\n";
            return false;
        }
        return true;
    }
    if (!out.dataDir.empty() || out.wins > 0 || seedGiven) {
        std::cerr << "velmora bot: --seed, --data-dir and --wins go with --campaign (level runs "
                     "take their seeds from --seeds)\n";
        return false;
    }
    if (out.level.empty() && out.hotel == 0) {
        std::cerr << "velmora bot: say which levels with --level or --hotel\n" << kBotUsage;
        return false;
    }
    return true;
}

// The catalogue's levels the command line names, in catalogue order.
std::optional<std::vector<std::pair<int, int>>> ChosenLevels(const BotCommandLine& cl) {
    const std::vector<std::pair<int, int>> all = CatalogueLevels(cl.contentDir);
    std::vector<std::pair<int, int>> chosen;
    // "all" together with a hotel narrows the list to that hotel, and --hotel without --level does
    // the same. With a single level such as 2_7 this branch is passed over and `hotel` has no
    // effect.
    if (cl.level == "all" || (cl.level.empty() && cl.hotel > 0)) {
        for (const auto& level : all) {
            if (cl.hotel == 0 || level.first == cl.hotel) {
                chosen.push_back(level);
            }
        }
        return chosen;
    }
    // Splits at the first underscore: "2_7" gives hotel 2 and level 7. In "2_7_1" the second part
    // is "7_1", which PositiveNumber refuses because stoi stops after the 7.
    const auto underscore = cl.level.find('_');
    const auto hotel = underscore == std::string::npos
                           ? std::nullopt
                           : PositiveNumber(cl.level.substr(0, underscore));
    const auto id = underscore == std::string::npos
                        ? std::nullopt
                        : PositiveNumber(cl.level.substr(underscore + 1));
    // The pair is built before the parts are checked, so an unreadable part becomes 0 here instead
    // of an empty optional being read. The test below still refuses it, along with well-formed
    // names that the catalogue does not hold.
    const std::pair<int, int> wanted{hotel.value_or(0), id.value_or(0)};
    if (!hotel || !id || std::find(all.begin(), all.end(), wanted) == all.end()) {
        std::cerr << "velmora bot: no level '" << cl.level
                  << "' (levels are HOTEL_LEVEL, as 2_7)\n";
        return std::nullopt;
    }
    chosen.push_back(wanted);
    return chosen;
}

// Formats with one decimal, 12.34 as "12.3". It uses a stream of its own so that std::cout's
// number format stays as it was.
std::string Fixed(double value) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << value;
    return out.str();
}

CampaignOptions CampaignOptionsFor(BotPolicyKind policy, int seed, const std::string& contentDir,
                                   const std::string& dataDir) {
    CampaignOptions options;
    options.policy = policy;
    options.seed = static_cast<std::uint64_t>(seed);
    options.contentDir = contentDir;
    options.dataDir = dataDir;
    return options;
}

int RunCampaignCommand(const BotCommandLine& cl) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const auto started = std::chrono::steady_clock::now();
    // `wins` is passed on separately because CampaignOptionsFor also serves the reference
    // campaign, which has no such limit from a command line.
    CampaignOptions options = CampaignOptionsFor(cl.policy, cl.seed, cl.contentDir, cl.dataDir);
    options.stopAfterWins = cl.wins;
    const CampaignReport report = PlayCampaign(options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The time played goes into the text form only; the JSON form prints the report as a single
    // document with nothing after it.
    if (cl.json) {
        std::cout << CampaignReportJson(report) << "\n";
    } else {
        std::cout << CampaignReportText(report) << "played in " << Fixed(seconds) << " s\n";
    }
    // Three endings are told apart: finished gives 0, stopped early with no reason in `stuck` (as
    // after --wins) gives 0 too, and a filled `stuck` gives 1.
    return report.finished || report.stuck.empty() ? 0 : 1;
}

}  // namespace

// `--upgrades campaign` and the balance command both get their item levels from here. Another
// policy or seed would change the upgrades that both play with, and make their results hard to
// compare with earlier ones.
CampaignReport PlayReferenceCampaign(const std::string& contentDir) {
    return PlayCampaign(CampaignOptionsFor(BotPolicyKind::Planner, 1, contentDir, ""));
}

// Changes the runs in place and must be called before they are played. Runs with another upgrade
// setting are left alone. A run that falls back has its setting rewritten to Recommended, so a
// second call on the same list would skip it and no longer report its level.
std::vector<std::string> GiveCampaignUpgrades(std::vector<BotLevelRun>& runs,
                                              const CampaignReport& campaign) {
    std::vector<std::string> fallbacks;
    for (BotLevelRun& run : runs) {
        if (run.upgrades != BotUpgrades::Campaign) {
            continue;
        }
        if (const CampaignLevel* level = campaign.Find(run.hotel, run.level)) {
            run.itemLevels = level->itemLevels;
            continue;
        }
        run.upgrades = BotUpgrades::Recommended;
        const std::string name = std::to_string(run.hotel) + "_" + std::to_string(run.level);
        // The list holds one run per seed, so a level that was not reached comes up 20 times with
        // the default seeds; its name is kept once, in the order of the runs.
        if (std::find(fallbacks.begin(), fallbacks.end(), name) == fallbacks.end()) {
            fallbacks.push_back(name);
        }
    }
    return fallbacks;
}

// Parses each document under LevelsData to learn its numbers, so the result follows the documents'
// contents and not their file names. A level's `chapter` is what the commands call its hotel.
std::vector<std::pair<int, int>> CatalogueLevels(const std::string& contentDir) {
    const auto paths = engine::Paths::Resolve("velmora", {}, contentDir);
    const engine::TextAssets assets(paths.contentPath);
    std::vector<std::pair<int, int>> levels;
    for (const engine::TextAsset& asset : assets.LoadAll("LevelsData")) {
        const LevelData level = CatalogueJson::ParseLevel(asset.text, asset.name);
        levels.emplace_back(level.chapter, level.id);
    }
    // Pairs sort by hotel and then by level as numbers, so 2_9 comes before 2_10, which sorting by
    // name would turn round. Output and fallback names follow this order.
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Returns 2 before anything is played when the arguments, the chosen level or the record folder
// are no good. A lost level is an ordinary result and does not change the status; only unfinished
// plays do.
int RunBotCommand(const std::vector<std::string>& args) {
    BotCommandLine cl;
    if (!ParseBotArgs(args, cl)) {
        return 2;
    }
    if (cl.campaign) {
        return RunCampaignCommand(cl);
    }
    const auto levels = ChosenLevels(cl);
    if (!levels) {
        return 2;
    }
    if (!cl.recordDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(cl.recordDir, error);
        if (error) {
            std::cerr << "velmora bot: cannot make the folder " << cl.recordDir << ": "
                      << error.message() << "\n";
            return 2;
        }
    }
    // Many engines log the same boot lines: keep the console to what goes wrong.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::vector<BotLevelRun> runs;
    for (const auto& [hotel, level] : *levels) {
        for (int seed = 1; seed <= cl.seeds; ++seed) {
            BotLevelRun run;
            run.hotel = hotel;
            run.level = level;
            run.policy = cl.policy;
            run.seed = static_cast<std::uint64_t>(seed);
            run.upgrades = cl.upgrades;
            run.contentDir = cl.contentDir;
            if (!cl.recordDir.empty()) {
                // Gives names such as 2_7_planner_3.replay. Hotel, level and seed keep the plays
                // of one batch apart, and the policy keeps batches of different bots in the same
                // folder from replacing each other's files.
                run.recordFile = std::filesystem::path(cl.recordDir) /
                                 (std::to_string(hotel) + "_" + std::to_string(level) + "_" +
                                  std::string(BotPolicyName(cl.policy)) + "_" +
                                  std::to_string(seed) + ".replay");
            }
            runs.push_back(run);
        }
    }
    const int jobs =
        cl.jobs > 0 ? cl.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The campaign costs a long play of its own, so it is run only when its upgrades were asked
    // for.
    if (cl.upgrades == BotUpgrades::Campaign) {
        const CampaignReport campaign = PlayReferenceCampaign(cl.contentDir);
        const std::vector<std::string> fallbacks = GiveCampaignUpgrades(runs, campaign);
        // Goes to std::cerr so that standard output holds nothing but result lines, which matters
        // with --json. The first name is the earliest level not reached, because the runs were
        // built in catalogue order.
        if (!fallbacks.empty()) {
            std::cerr << "velmora bot: the campaign stopped before " << fallbacks.front() << " ("
                      << (campaign.stuck.empty() ? "as asked" : campaign.stuck) << "); "
                      << fallbacks.size()
                      << " level(s) are played with the recommended upgrades instead\n";
        }
    }
    const auto results = PlayLevelsWithBots(runs, jobs);
    int status = 0;
    for (const BotLevelSummary& s : SummariseBotResults(results, cl.policy)) {
        // Once a level has unfinished plays the status stays 1; later levels that went well do not
        // set it back.
        status = s.unfinished > 0 ? 1 : status;
        const std::string name = std::to_string(s.hotel) + "_" + std::to_string(s.level);
        if (cl.json) {
            nlohmann::ordered_json j;
            j["level"] = name;
            j["policy"] = std::string(BotPolicyName(s.policy));
            j["seeds"] = s.seeds;
            j["wins"] = s.wins;
            j["unfinished"] = s.unfinished;
            j["objective"] = s.objective;
            j["objectiveGain"] = s.objectiveGain;
            j["coins"] = s.coins;
            j["likes"] = s.likes;
            j["happy"] = s.happy;
            j["guestsLost"] = s.guestsLost;
            j["thrown"] = s.thrown;
            j["secondChances"] = s.secondChances;
            j["playedSeconds"] = s.playedSeconds;
            if (!s.error.empty()) {
                j["error"] = s.error;
            }
            // dump without an indent keeps each object on one line, so a reader can take the
            // output line by line.
            std::cout << j.dump() << "\n";
        } else {
            std::cout << "level " << name << " " << BotPolicyName(s.policy) << ": wins " << s.wins
                      << "/" << s.seeds << ", objective " << Fixed(s.objectiveGain) << "/"
                      << s.objective << ", coins " << Fixed(s.coins) << ", likes " << Fixed(s.likes)
                      << ", happy " << Fixed(s.happy) << ", lost " << Fixed(s.guestsLost)
                      << ", thrown " << Fixed(s.thrown) << ", second chances "
                      << Fixed(s.secondChances);
            if (!s.error.empty()) {
                std::cout << " (" << s.unfinished << " unfinished: " << s.error << ")";
            }
            std::cout << "\n";
        }
    }
    return status;
}

}  // namespace velmora::app
