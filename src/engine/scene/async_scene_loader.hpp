#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_system.hpp"
#include "engine/scene/async_operation.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_build_context.hpp"

namespace engine {

// A scene name that no builder knows.
class SceneNotFoundError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Additive scene loading and unloading spread over frames. Each scene name maps to a builder, C++
// code that builds the scene from its layout document content/Scenes/<name>.json. A load reads the
// layout, builds the scene with its roots held inactive, reports 0.9 and waits for
// allowSceneActivation; then the roots activate (Awake/OnEnable run), the scene reads loaded and
// the operation is done. An unload completes at the end of a frame, after every routine of the
// frame, never inside a routine of the scene that goes. Reached as
// engine.system<AsyncSceneLoader>().
class AsyncSceneLoader : public EngineSystem {
public:
    using Builder = std::function<void(SceneBuildContext& context)>;

    explicit AsyncSceneLoader(Engine& engine);
    ~AsyncSceneLoader() override;

    void RegisterBuilder(const std::string& sceneName, Builder builder);
    // Whether a family's builder makes the scene of this name.
    using Accepts = std::function<bool(const std::string& sceneName)>;
    // A builder for every scene whose name starts with `prefix` and has no builder of its own (a
    // family of scenes such as the levels). The scene's name is context.scene().name(). With
    // `accepts`, only the names it accepts have this builder: any other is a scene not found.
    void RegisterPrefixBuilder(const std::string& prefix, Builder builder, Accepts accepts = {});
    bool HasBuilder(const std::string& sceneName) const;
    Engine& engine() const { return engine_; }
    std::vector<std::string> BuilderNames() const;

    // Throws SceneNotFoundError for a name without a builder.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& sceneName);
    // Unloads the loaded scene of that name; an operation that is already done when there is none.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& sceneName);
    // Builds and activates a scene at once (the first scene at boot, tests).
    Scene& LoadSceneNow(const std::string& sceneName);

    // Frames a load takes before it reports 0.9 (reading, building, settling).
    static constexpr int kLoadSteps = 3;

private:
    struct Load {
        std::shared_ptr<AsyncOperation> op;
        Ref<Scene> scene;
        std::unique_ptr<SceneBuildContext> context;
        int step = 0;
    };
    struct Unload {
        std::shared_ptr<AsyncOperation> op;
        Ref<Scene> scene;
        int step = 0;
    };

    void AdvanceLoads();
    void AdvanceUnloads();
    void Build(Load& load);
    void Activate(Load& load);
    std::string LayoutText(const std::string& sceneName) const;
    const Builder* FindBuilder(const std::string& sceneName) const;

    Engine& engine_;
    std::map<std::string, Builder> builders_;
    struct PrefixBuilder {
        std::string prefix;
        Builder builder;
        Accepts accepts;
    };
    std::vector<PrefixBuilder> prefixBuilders_;
    std::vector<Load> loads_;
    std::vector<Unload> unloads_;
    int beginHook_ = 0;
    int endHook_ = 0;
};

}  // namespace engine
