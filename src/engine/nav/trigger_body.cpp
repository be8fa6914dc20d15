/*
 * Registers the component with TriggerSystem on waking, so that zones test it.
 */
#include "engine/nav/trigger_body.hpp"

#include "engine/engine.hpp"
#include "engine/nav/trigger_system.hpp"

namespace engine {

void TriggerBody::Awake() {
    engine().system<TriggerSystem>().AddBody(*this);
}

}  // namespace engine
