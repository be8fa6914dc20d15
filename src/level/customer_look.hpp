#pragma once

#include <optional>
#include <vector>

namespace engine {
class Random;
}

namespace velmora {

// Chooses the look (guest template id) of a new guest. Looks already on screen are avoided while
// others remain: one occurrence of every active guest's look is struck from the level's looks and
// the pick is uniform over what is left; when nothing is left, uniform over all the level's looks.
// Empty when the level has no looks at all.
std::optional<int> PickCustomerLook(const std::vector<int>& customerIds,
                                    const std::vector<int>& activeLooks, engine::Random& random);

}  // namespace velmora
