#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bots/bot_runner.hpp"
#include "bots/campaign.hpp"

namespace velmora::app {

// `velmora bot --level H_L|all [--hotel N] --policy planner|random|idle [--seeds N]
// [--upgrades none|recommended|max|campaign] [--jobs N] [--json] [--record DIR]
// [--content-dir DIR]`: plays levels headless and prints one line (or one JSON object) per level;
// with --record, one replay file per play.
// `velmora bot --campaign [--policy P] [--seed N] [--data-dir DIR] [--wins N] [--json]`: plays the
// whole game (or until N levels are won) from a fresh save through the lobby and prints its
// report.
// `args` follow the word "bot".
// Returns 0 when every run could be played (the campaign: finished or stopped as asked), 1 when
// one could not (the campaign: stuck), 2 on bad arguments.
int RunBotCommand(const std::vector<std::string>& args);

// Every level of the shipped catalogue (or of `contentDir`) as (hotel, level), in order.
std::vector<std::pair<int, int>> CatalogueLevels(const std::string& contentDir);

// The campaign the bot runs take their upgrades from: the planner from a fresh save, seed 1.
CampaignReport PlayReferenceCampaign(const std::string& contentDir);

// Gives each run with BotUpgrades::Campaign the item levels `campaign` held when it first started
// the run's level; a run whose level it never reached is played with the recommended levels
// instead. Returns the names ("H_L") of those levels.
std::vector<std::string> GiveCampaignUpgrades(std::vector<BotLevelRun>& runs,
                                              const CampaignReport& campaign);

}  // namespace velmora::app
