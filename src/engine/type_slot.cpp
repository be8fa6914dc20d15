/*
 * Hands out consecutive slot numbers from zero, unique across threads through one atomic counter.
 */
#include "engine/type_slot.hpp"

#include <atomic>

namespace engine::detail {

std::size_t NextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
