/*
 * Links the Singleton template to the engine's registry, so the template needs no Engine
 * definition.
 */
#include "engine/scene/singleton.hpp"

#include "engine/engine.hpp"

namespace engine::detail {

Component* FindSingleton(const Engine& engine, std::type_index type) {
    return engine.FindSingletonInstance(type);
}

Component* FindSingleton(const Engine& engine, std::size_t slot, std::type_index type) {
    return engine.FindSingletonInstance(slot, type);
}

// Registration comes before the move, so a losing instance is not carried into the persistent
// scene. False makes Singleton::Awake skip OnRegistered.
bool RegisterSingleton(Component& instance, std::type_index type, bool persistent) {
    Engine& engine = instance.engine();
    if (!engine.RegisterSingleton(type, instance)) {
        engine.Destroy(&instance.gameObject());
        return false;
    }
    if (persistent) {
        engine.DontDestroyOnLoad(instance.gameObject());
    }
    return true;
}

}  // namespace engine::detail
