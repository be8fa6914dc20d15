// The campaign's report as JSON and as console lines.

#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bots/campaign.hpp"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

// Hotel 2, level 7 gives "2_7"; both reports use this form, so a level can be matched between
// them.
std::string LevelName(int hotel, int level) {
    return std::to_string(hotel) + "_" + std::to_string(level);
}

// JSON keys must be strings, so item 101 at level 3 becomes "101": 3. Starting from an object
// makes an empty map come out as {} and not null.
Json ItemLevels(const std::map<int, int>& levels) {
    Json out = Json::object();
    for (const auto& [id, level] : levels) {
        out[std::to_string(id)] = level;
    }
    return out;
}

}  // namespace

// The ordered JSON type keeps keys in the order they are first assigned, so moving an assignment
// here changes the output's order. Totals come first, then the lists, all on one line without
// indentation.
std::string CampaignReportJson(const CampaignReport& report) {
    Json j;
    j["policy"] = std::string(BotPolicyName(report.policy));
    j["seed"] = report.seed;
    j["finished"] = report.finished;
    // Null, not an empty string, tells a reader that no reason was recorded.
    j["stuck"] = report.stuck.empty() ? Json(nullptr) : Json(report.stuck);
    j["totalLevels"] = report.totalLevels;
    // Only the count; the attempts themselves are under "attemptLog". Upgrades are split the same
    // way, with "upgradesBought" for the count and "upgrades" for the list.
    j["attempts"] = static_cast<int>(report.attempts.size());
    j["wins"] = report.wins;
    j["losses"] = report.losses;
    j["coinsSpent"] = report.coinsSpent;
    j["upgradesBought"] = static_cast<int>(report.upgrades.size());
    j["energyWaits"] = report.energyWaits;
    j["upgradeWaits"] = report.upgradeWaits;
    // The field is a double, so the division keeps fractions: 5400 seconds gives 1.5.
    j["waitedHours"] = report.waitedSeconds / 3600;
    j["frames"] = report.frames;
    j["finalCoins"] = report.finalCoins;
    j["finalHearts"] = report.finalHearts;
    Json levels = Json::array();
    for (const CampaignLevel& l : report.levels) {
        Json row;
        row["level"] = LevelName(l.hotel, l.level);
        row["hotel"] = l.hotel;
        row["id"] = l.level;
        row["attempts"] = l.attempts;
        row["wins"] = l.wins;
        row["losses"] = l.losses;
        row["unfinished"] = l.unfinished;
        row["coinsBefore"] = l.coinsBefore;
        row["coinsAfter"] = l.coinsAfter;
        row["coinGain"] = l.coinGain;
        row["cheapestUpgrade"] = l.cheapestUpgrade;
        row["recommendedPrice"] = l.recommendedPrice;
        row["itemLevels"] = ItemLevels(l.itemLevels);
        levels.push_back(std::move(row));
    }
    j["levels"] = std::move(levels);
    Json attempts = Json::array();
    for (const CampaignAttempt& a : report.attempts) {
        // The library turns a braced list into an object only when each entry is a pair starting
        // with a string; an entry of another shape would make the whole row an array.
        attempts.push_back({{"level", LevelName(a.hotel, a.level)},
                            {"policy", std::string(BotPolicyName(a.policy))},
                            {"won", a.won},
                            {"finished", a.finished},
                            {"hearts", a.hearts},
                            {"coins", a.coins},
                            {"energyWaits", a.energyWaits},
                            {"playedSeconds", a.playedSeconds}});
    }
    j["attemptLog"] = std::move(attempts);
    Json upgrades = Json::array();
    for (const CampaignUpgrade& u : report.upgrades) {
        upgrades.push_back({{"level", LevelName(u.hotel, u.level)},
                            {"item", u.item},
                            {"toLevel", u.toLevel},
                            {"price", u.price},
                            {"coinsBefore", u.coinsBefore},
                            {"recommended", u.recommended}});
    }
    j["upgrades"] = std::move(upgrades);
    j["finalItemLevels"] = ItemLevels(report.finalItemLevels);
    return j.dump();
}

std::string CampaignReportText(const CampaignReport& report) {
    std::ostringstream out;
    for (const CampaignLevel& l : report.levels) {
        int raised = 0;
        for (const auto& [id, level] : l.itemLevels) {
            // Level 1 counts as no step: items at levels 1, 3 and 2 add 0, 2 and 1, so 3 steps
            // held when the level was first started.
            raised += level - 1;
        }
        out << "level " << LevelName(l.hotel, l.level) << ": attempts " << l.attempts << ", wins "
            << l.wins << ", losses " << l.losses << ", coins " << l.coinsBefore << " -> "
            << l.coinsAfter << " (won " << l.coinGain << "), upgrade steps held " << raised << "\n";
    }
    // The fixed one-decimal format is set just before the hours, the only fractional number
    // printed here: 5400 seconds waited shows as 1.5 h. It stays set on the stream, but whole
    // numbers are not affected by it.
    out << "campaign " << BotPolicyName(report.policy) << " seed " << report.seed << ": "
        << report.wins << "/" << report.totalLevels << " levels won in " << report.attempts.size()
        << " attempts (" << report.losses << " lost), " << report.upgrades.size()
        << " upgrades for " << report.coinsSpent << " coins, " << report.energyWaits
        << " waits for energy, " << report.upgradeWaits << " for upgrades, " << std::fixed
        << std::setprecision(1) << report.waitedSeconds / 3600 << " h waited, " << report.finalCoins
        << " coins left\n";
    if (report.finished) {
        out << "campaign finished: every level won\n";
    } else {
        // An empty reason means the campaign ended without getting stuck, as when `stopAfterWins`
        // was reached.
        out << "campaign stopped: " << (report.stuck.empty() ? "as asked" : report.stuck) << "\n";
    }
    return out.str();
}

}  // namespace velmora
