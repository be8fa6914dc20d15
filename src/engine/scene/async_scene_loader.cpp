/*
 * Builds scenes through registered builder functions and brings them in or takes them out over
 * several frames. LoadSceneAsync and UnloadSceneAsync queue work and hand back an operation to
 * watch; a begin-of-frame hook advances loads and an end-of-frame hook advances unloads. A scene
 * is built with loaded_ off, then Activate turns it on and wakes the pending roots. LoadSceneNow
 * takes the same Build and Activate steps within one call.
 */
#include "engine/scene/async_scene_loader.hpp"

#include "engine/engine.hpp"
#include "engine/log/log.hpp"

namespace engine {

AsyncSceneLoader::AsyncSceneLoader(Engine& engine) : engine_(engine) {
    beginHook_ = engine_.AddFrameHook(FramePhase::BeginFrame, HookOrder::SceneLoading,
                                      [this] { AdvanceLoads(); });
    endHook_ = engine_.AddFrameHook(FramePhase::EndOfFrame, HookOrder::SceneLoading,
                                    [this] { AdvanceUnloads(); });
}

AsyncSceneLoader::~AsyncSceneLoader() {
    // The hooks capture this, so they must not outlive the loader.
    engine_.RemoveFrameHook(beginHook_);
    engine_.RemoveFrameHook(endHook_);
}

void AsyncSceneLoader::RegisterBuilder(const std::string& sceneName, Builder builder) {
    builders_[sceneName] = std::move(builder);
}

void AsyncSceneLoader::RegisterPrefixBuilder(const std::string& prefix, Builder builder,
                                             Accepts accepts) {
    prefixBuilders_.push_back({prefix, std::move(builder), std::move(accepts)});
}

const AsyncSceneLoader::Builder* AsyncSceneLoader::FindBuilder(const std::string& sceneName) const {
    if (const auto it = builders_.find(sceneName); it != builders_.end()) {
        return &it->second;
    }
    for (const PrefixBuilder& family : prefixBuilders_) {
        const std::string& prefix = family.prefix;
        // A name has to be longer than the prefix: "Level" serves "Level3" but not "Level" itself.
        // Exact names win, then families in the order they were registered.
        if (sceneName.size() > prefix.size() && sceneName.compare(0, prefix.size(), prefix) == 0 &&
            (!family.accepts || family.accepts(sceneName))) {
            return &family.builder;
        }
    }
    return nullptr;
}

bool AsyncSceneLoader::HasBuilder(const std::string& sceneName) const {
    return FindBuilder(sceneName) != nullptr;
}

std::vector<std::string> AsyncSceneLoader::BuilderNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) {
        names.push_back(name);
    }
    return names;
}

std::string AsyncSceneLoader::LayoutText(const std::string& sceneName) const {
    const auto doc = engine_.assets().Load("Scenes/" + sceneName);
    return doc ? doc->text : std::string();
}

std::shared_ptr<AsyncOperation> AsyncSceneLoader::LoadSceneAsync(const std::string& sceneName) {
    if (!HasBuilder(sceneName)) {
        throw SceneNotFoundError("no scene builder is registered for '" + sceneName + "'");
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = sceneName;
    op->allowSceneActivation = true;
    loads_.push_back({op, {}, nullptr, 0});
    return op;
}

Scene& AsyncSceneLoader::LoadSceneNow(const std::string& sceneName) {
    if (!HasBuilder(sceneName)) {
        throw SceneNotFoundError("no scene builder is registered for '" + sceneName + "'");
    }
    Load load{std::make_shared<AsyncOperation>(), {}, nullptr, 0};
    load.op->sceneName_ = sceneName;
    Build(load);
    Activate(load);
    return *load.scene;
}

void AsyncSceneLoader::Build(Load& load) {
    Scene& scene = engine_.scenes().CreateScene(load.op->sceneName());
    scene.loaded_ = false;
    load.scene = Ref<Scene>(scene);
    // A missing layout gives the context empty text. The builder is looked up afresh below, so one
    // that replaced the builder present at the request is the one that runs.
    load.context = std::make_unique<SceneBuildContext>(scene, LayoutText(load.op->sceneName()));
    (*FindBuilder(load.op->sceneName()))(*load.context);
}

void AsyncSceneLoader::Activate(Load& load) {
    Scene* scene = load.scene.get();
    // The scene may have gone while the load was held; the operation still completes, so that
    // nobody waits on it for ever.
    if (scene) {
        scene->loaded_ = true;
        for (auto& root : load.context->pendingActivation()) {
            // Waking one root can destroy another, so each is checked on its turn.
            if (GameObject* r = root.get(); r && !r->destroyRequested()) {
                r->SetActive(true);
            }
        }
    }
    load.op->progress_ = 1;
    load.op->done_ = true;
}

void AsyncSceneLoader::AdvanceLoads() {
    // One step per load per frame. Work on indices: activation may start further loads.
    for (size_t i = 0; i < loads_.size(); ++i) {
        Load& load = loads_[i];
        if (load.op->done_) {
            continue;
        }
        if (load.step < kLoadSteps) {
            ++load.step;
            if (load.step == kLoadSteps - 1) {
                Build(loads_[i]);
            }
            // Indexed again because a builder may queue loads and so move the entries. With
            // kLoadSteps at 3, say, progress would go 0.3, 0.6, 0.9.
            loads_[i].op->progress_ = loads_[i].step == kLoadSteps
                                          ? 0.9f
                                          : 0.9f * static_cast<float>(loads_[i].step) / kLoadSteps;
            continue;
        }
        if (!load.op->allowSceneActivation) {
            continue;
        }
        // Activation can load further scenes; keep our own copy of the entry.
        Load current = std::move(loads_[i]);
        // The move emptied the entry's op, which the erase after the loop reads, so it is put
        // back.
        loads_[i].op = current.op;
        Activate(current);
    }
    std::erase_if(loads_, [](const Load& l) { return l.op->done_; });
}

std::shared_ptr<AsyncOperation> AsyncSceneLoader::UnloadSceneAsync(const std::string& sceneName) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = sceneName;
    Scene* scene = engine_.scenes().GetScene(sceneName);
    // A missing scene or the persistent one yields an operation that is already done, so a
    // caller's wait ends at once.
    if (!scene || &*scene == &engine_.scenes().persistentScene()) {
        Log::Warn("UnloadSceneAsync: no loaded scene named '", sceneName, "'");
        op->progress_ = 1;
        op->done_ = true;
        return op;
    }
    for (const auto& u : unloads_) {
        if (u.scene.get() == scene) {
            return u.op;
        }
    }
    unloads_.push_back({op, Ref<Scene>(scene), 0});
    return op;
}

void AsyncSceneLoader::AdvanceUnloads() {
    // Taken out first, so that requests made while a scene is torn down land in the emptied
    // unloads_ and wait for the next frame.
    auto pending = std::move(unloads_);
    unloads_.clear();
    for (auto& unload : pending) {
        ++unload.step;
        // A request made in frame 5 before this hook reads 0.5 at the end of frame 5 and is
        // carried out at the end of frame 6.
        if (unload.step < 2) {
            unload.op->progress_ = 0.5f;
            unloads_.push_back(std::move(unload));
            continue;
        }
        if (Scene* scene = unload.scene.get()) {
            engine_.scenes().UnloadImmediate(*scene);
        }
        unload.op->progress_ = 1;
        unload.op->done_ = true;
    }
}

}  // namespace engine
