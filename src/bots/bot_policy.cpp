/*
 * Converts bot policy kinds to names and back, and builds the bot for a kind, owned by the caller.
 * A new kind needs an entry in each of the three functions.
 */
#include "bots/bot_policy.hpp"

#include "bots/planner_bot.hpp"
#include "bots/simple_bots.hpp"

namespace velmora {

std::string_view BotPolicyName(BotPolicyKind kind) {
    switch (kind) {
        case BotPolicyKind::Planner:
            return "planner";
        case BotPolicyKind::Random:
            return "random";
        case BotPolicyKind::Idle:
            return "idle";
    }
    return "unknown";
}

std::optional<BotPolicyKind> BotPolicyFromName(std::string_view name) {
    // Names are compared with BotPolicyName's own output, so both directions agree. The match is
    // exact: "planner" gives Planner, while "Planner" gives none.
    for (BotPolicyKind kind :
         {BotPolicyKind::Planner, BotPolicyKind::Random, BotPolicyKind::Idle}) {
        if (BotPolicyName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::unique_ptr<BotPolicy> MakeBotPolicy(BotPolicyKind kind) {
    switch (kind) {
        case BotPolicyKind::Planner:
            return std::make_unique<PlannerBot>();
        case BotPolicyKind::Random:
            return std::make_unique<RandomBot>();
        case BotPolicyKind::Idle:
            return std::make_unique<IdleBot>();
    }
    return nullptr;
}

}  // namespace velmora
