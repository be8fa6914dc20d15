#pragma once

#include <string>
#include <vector>

namespace velmora::app {

// `velmora balance --out DIR [--seeds N] [--jobs N] [--content-dir DIR]`: plays every level of the
// catalogue with the three bots (`--seeds` seeds each, 20 by default), writes DIR/balance.json and
// draws DIR/index.html with its pictures through tools/balance/plot_balance.py. `args` follow the
// word "balance". Returns 0 when every level meets the fairness rule, 1 when one misses it, 2 on
// bad arguments or when the report cannot be written.
int RunBalanceCommand(const std::vector<std::string>& args);

}  // namespace velmora::app
