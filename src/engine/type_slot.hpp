#pragma once

#include <cstddef>

namespace engine {

namespace detail {
// The next unused type slot (process-wide, thread-safe).
std::size_t NextTypeSlot();
}  // namespace detail

// A small dense number per C++ type, the same for the whole process, taken the first time the
// type is asked for. Lookups per type (systems, singletons) index a vector with it instead of
// hashing the type's name on every call.
template <class T>
std::size_t TypeSlot() {
    static const std::size_t slot = detail::NextTypeSlot();
    return slot;
}

}  // namespace engine
