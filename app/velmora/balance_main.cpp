/*
 * Measures how fair the catalogue's levels are by letting three bot policies play each of them
 * over the same seeds. RunBalanceCommand plays one reference campaign first, then for each policy
 * builds a list of runs, has the campaign's item levels put into it and adds the summaries to one
 * JSON row per level. Once the three passes have filled the rows, it judges each row against the
 * win limits, writes balance.json and starts the plotting script on it. Rows and level list share
 * one order, which is how a summary finds its row.
 */
#include "balance_main.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bot_main.hpp"
#include "bots/bot_batch.hpp"
#include "bots/campaign.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/paths.hpp"

namespace velmora::app {

namespace {

// Both limits are inclusive. With the default 20 seeds the planner needs 16 wins (16 / 20 = 0.8)
// and the random bot may have 2 (2 / 20 = 0.1); 15 or 3 wins miss the rule.
constexpr double kPlannerWinsAtLeast = 0.8;
constexpr double kRandomWinsAtMost = 0.1;

struct BalanceCommandLine {
    std::filesystem::path out;
    int seeds = 20;
    int jobs = 0;
    std::string contentDir;
};

// Reads the arguments as strict pairs of option and value, and a repeated option keeps its last
// value. On false the reason has been printed and `cl` may be partly filled, so the caller should
// not go on with it.
bool ParseBalanceArgs(const std::vector<std::string>& args, BalanceCommandLine& cl) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            std::cerr << "velmora balance: " << a << " needs a value\n";
            return false;
        }
        const std::string v = args[++i];
        auto number = [&](int& target) {
            try {
                std::size_t used = 0;
                target = std::stoi(v, &used, 10);
                // stoi stops at the first character it cannot use, so `used` has to cover the
                // whole text: "12x" gives 12 with 2 of 3 characters used and is refused. Text
                // without a number, or one too large for an int, throws and ends at the same
                // message.
                if (used == v.size() && target > 0) {
                    return true;
                }
            } catch (const std::exception&) {
            }
            std::cerr << "velmora balance: " << a << " takes a whole number above 0, got '" << v
                      << "'\n";
            return false;
        };
        if (a == "--out") {
            cl.out = v;
        } else if (a == "--seeds") {
            if (!number(cl.seeds)) {
                return false;
            }
        } else if (a == "--jobs") {
            if (!number(cl.jobs)) {
                return false;
            }
        } else if (a == "--content-dir") {
            cl.contentDir = v;
        } else {
            std::cerr << "velmora balance: unknown option " << a << "\n";
            return false;
        }
    }
    if (cl.out.empty()) {
        std::cerr
            << "usage: velmora balance --out DIR [--seeds N] [--jobs N] [--content-dir DIR]\n";
        return false;
    }
    return true;
}

// The first hotel's first two levels teach the game: their guests never run out of patience, so
// the random tapper may win them.
bool IsLearningLevel(int hotel, int level) {
    return hotel == 1 && level <= 2;
}

// The folder of the game's own tools: beside the content folder in a source tree.
std::filesystem::path ToolsFolder(const std::filesystem::path& content) {
    return content.parent_path() / "tools";
}

// Runs a program with these arguments (no shell: a folder name is never read as a command) and
// waits for it; true when it exited with status 0.
bool RunProgram(const std::vector<std::string>& argv) {
    // These pointers lead into the strings of `argv`, which must stay unchanged until the spawn
    // has returned. The list has to end in a null pointer, because the spawn finds its length by
    // that.
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of setting errno; anything but 0 means that
    // there is no child to wait for. A name without a slash, such as python3, is looked up on the
    // PATH.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    // The exit status means something only after WIFEXITED; a child ended by a signal counts as
    // failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int RunBalanceCommand(const std::vector<std::string>& args) {
    BalanceCommandLine cl;
    if (!ParseBalanceArgs(args, cl)) {
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(cl.out, error);
    if (error) {
        std::cerr << "velmora balance: cannot make " << cl.out << ": " << error.message() << "\n";
        return 2;
    }
    const auto paths = engine::Paths::Resolve("velmora", {}, cl.contentDir);
    const std::vector<std::pair<int, int>> levels = CatalogueLevels(cl.contentDir);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // hardware_concurrency may return 0 when the count is unknown, so max keeps at least one job.
    const int jobs =
        cl.jobs > 0 ? cl.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    nlohmann::ordered_json report;
    report["seeds"] = cl.seeds;
    report["jobs"] = jobs;
    report["levels"] = nlohmann::ordered_json::array();
    int misses = 0;
    const auto started = std::chrono::steady_clock::now();
    // The bots play each level with the upgrades a steady player had when it got there: the
    // campaign's, played once first.
    const CampaignReport campaign = PlayReferenceCampaign(cl.contentDir);
    const double campaignSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<std::string> fallbacks;
    std::vector<nlohmann::ordered_json> rows(levels.size());
    for (BotPolicyKind policy :
         {BotPolicyKind::Planner, BotPolicyKind::Random, BotPolicyKind::Idle}) {
        // Built anew for each policy, because GiveCampaignUpgrades changes the runs it is given.
        // Three levels with 20 seeds would make 60 runs, level by level.
        std::vector<BotLevelRun> runs;
        for (const auto& [hotel, level] : levels) {
            for (int seed = 1; seed <= cl.seeds; ++seed) {
                BotLevelRun run;
                run.hotel = hotel;
                run.level = level;
                run.policy = policy;
                run.seed = static_cast<std::uint64_t>(seed);
                run.upgrades = BotUpgrades::Campaign;
                run.contentDir = cl.contentDir;
                runs.push_back(run);
            }
        }
        // Has to come before the runs are played, since it sets their item levels. Each pass
        // covers the same levels with the same campaign, so replacing the list of the pass before
        // loses nothing.
        fallbacks = GiveCampaignUpgrades(runs, campaign);
        const auto botStart = std::chrono::steady_clock::now();
        const auto summaries = SummariseBotResults(PlayLevelsWithBots(runs, jobs), policy);
        const double botSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - botStart).count();
        report["seconds_" + std::string(BotPolicyName(policy))] = botSeconds;
        // Summary i is taken to belong to level i, which needs the summaries to come back one per
        // level in the order of the runs.
        for (std::size_t i = 0; i < summaries.size() && i < rows.size(); ++i) {
            const BotLevelSummary& s = summaries[i];
            auto& row = rows[i];
            row["level"] = std::to_string(s.hotel) + "_" + std::to_string(s.level);
            row["hotel"] = s.hotel;
            row["id"] = s.level;
            row["objective"] = s.objective;
            nlohmann::ordered_json bot;
            bot["wins"] = s.wins;
            bot["winRate"] = s.seeds > 0 ? static_cast<double>(s.wins) / s.seeds : 0.0;
            bot["unfinished"] = s.unfinished;
            bot["objectiveGain"] = s.objectiveGain;
            bot["coins"] = s.coins;
            bot["guestsLost"] = s.guestsLost;
            bot["playedSeconds"] = s.playedSeconds;
            if (!s.error.empty()) {
                bot["error"] = s.error;
            }
            // The policy's name becomes the key that the fairness loop reads back as planner,
            // random or idle. If the names differed, that loop would find a null there and its
            // conversion to a number would throw.
            row[std::string(BotPolicyName(policy))] = bot;
        }
    }
    for (auto& row : rows) {
        const double planner = row["planner"]["winRate"];
        const double random = row["random"]["winRate"];
        const int idle = row["idle"]["wins"];
        const bool learning = IsLearningLevel(row["hotel"], row["id"]);
        // The idle bot may not win a single seed, on learning levels either; only the random bot's
        // limit is lifted there. Planner 0.9, random 0.3 and idle 0 wins is fair for level 1_2 but
        // not for 1_3.
        const bool fair = planner >= kPlannerWinsAtLeast &&
                          (learning || random <= kRandomWinsAtMost) && idle == 0;
        row["fair"] = fair;
        misses += fair ? 0 : 1;
        report["levels"].push_back(row);
    }
    report["totalSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report["unfairLevels"] = misses;
    report["upgrades"] = fallbacks.empty() ? "campaign" : "campaign, recommended where it stopped";
    report["recommendedUpgradeLevels"] = fallbacks;
    // Parsed back from text so that the campaign is nested as an object, not as one long quoted
    // string.
    nlohmann::ordered_json section = nlohmann::ordered_json::parse(CampaignReportJson(campaign));
    section["seconds"] = campaignSeconds;
    report["campaign"] = std::move(section);

    const auto json = cl.out / "balance.json";
    // The temporary stream closes the file at the end of this statement, so the plotting script
    // started below reads it complete.
    std::ofstream(json) << report.dump(1) << "\n";
    std::cout << "velmora balance: " << levels.size() << " levels, " << misses
              << " miss the fairness rule; report in " << json << "\n";
    if (!campaign.finished) {
        std::cout << "velmora balance: the campaign won " << campaign.wins << " of "
                  << campaign.totalLevels << " levels and stopped: "
                  << (campaign.stuck.empty() ? "as asked" : campaign.stuck) << "; "
                  << fallbacks.size() << " level(s) were played with the recommended upgrades\n";
    }
    const auto plot = ToolsFolder(paths.contentPath) / "balance" / "plot_balance.py";
    if (std::filesystem::exists(plot)) {
        // Debian's own interpreter, which python3-matplotlib belongs to (a python3 earlier on the
        // PATH may be another installation without it).
        const std::string python =
            std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        if (!RunProgram({python, plot.string(), json.string(), cl.out.string()})) {
            std::cerr << "velmora balance: the pictures were not drawn (" << plot
                      << " failed; it needs python3-matplotlib)\n";
            return 2;
        }
    }
    // A campaign that did not finish gives 1 even when no level misses the rule, because levels
    // may then have been judged with the recommended upgrades.
    return misses == 0 && campaign.finished ? 0 : 1;
}

}  // namespace velmora::app
