/*
 * Works on a copy of the level's looks, leaving the caller's list unchanged, and draws one random
 * index per pick.
 */
#include "level/customer_look.hpp"

#include <algorithm>

#include "engine/random/random.hpp"

namespace velmora {

std::optional<int> PickCustomerLook(const std::vector<int>& customerIds,
                                    const std::vector<int>& activeLooks, engine::Random& random) {
    if (customerIds.empty()) {
        return std::nullopt;
    }
    std::vector<int> free = customerIds;
    for (const int look : activeLooks) {
        // Removes one match per active guest: {1, 1, 2} with 1 active leaves {1, 2}, so 1 can
        // still come up.
        const auto it = std::find(free.begin(), free.end(), look);
        if (it != free.end()) {
            free.erase(it);
        }
    }
    const std::vector<int>& pool = free.empty() ? customerIds : free;
    return pool[random.Below(static_cast<std::uint32_t>(pool.size()))];
}

}  // namespace velmora
