#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora::app {

// `velmora bot --level H_L|all [--hotel N] --policy planner|random|idle [--seeds N]
// [--upgrades none|recommended|max] [--jobs N] [--json] [--record DIR] [--content-dir DIR]`:
// plays levels headless and prints one line (or one JSON object) per level; with --record, one
// replay file per play. `args` follow the word "bot".
// Returns 0 when every run could be played, 1 when one could not, 2 on bad arguments.
int RunBotCommand(const std::vector<std::string>& args);

// Every level of the shipped catalogue (or of `contentDir`) as (hotel, level), in order.
std::vector<std::pair<int, int>> CatalogueLevels(const std::string& contentDir);

}  // namespace velmora::app
