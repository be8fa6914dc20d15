#pragma once

#include <stdexcept>

namespace engine {

// An error after which the game cannot go on (for example a broken shipped document). The headless
// driver, which otherwise answers a failing command and carries on, lets it through so that the
// application can stop with its message.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
