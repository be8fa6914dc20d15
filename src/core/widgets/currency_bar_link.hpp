#pragma once

#include <functional>

#include "engine/engine_system.hpp"

namespace velmora {

// Lets panels switch the currency bar without knowing it: the currency bar installs its
// ChangeState(empty) and ReturnToPreviousState actions here when it exists; until then the calls do
// nothing. Reached as engine.system<CurrencyBarLink>().
class CurrencyBarLink : public engine::EngineSystem {
public:
    explicit CurrencyBarLink(engine::Engine&) {}

    std::function<void()> changeToEmpty;
    std::function<void()> returnToPrevious;

    void ChangeToEmpty() const {
        if (changeToEmpty) {
            changeToEmpty();
        }
    }
    void ReturnToPrevious() const {
        if (returnToPrevious) {
            returnToPrevious();
        }
    }
};

}  // namespace velmora
