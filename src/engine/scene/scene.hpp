#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/update_list.hpp"

namespace engine {

class Engine;

// A loaded scene: owns its root objects.
class Scene : public Object {
public:
    Scene(Engine& engine, std::string name, int handle);
    ~Scene() override;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    Engine& engine() const { return engine_; }
    bool isLoaded() const { return loaded_; }

    GameObject& CreateRoot(std::string name, bool active = true);
    size_t rootCount() const { return roots_.size(); }
    GameObject& root(size_t index) const { return *roots_.at(index); }
    std::vector<Ref<GameObject>> Roots() const;
    // Finds an object of this scene by name or path (roots first, then depth first).
    GameObject* Find(std::string_view nameOrPath) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend class AsyncSceneLoader;  // marks a scene loaded once it is activated

    std::unique_ptr<GameObject> DetachRoot(GameObject& object);
    // Frees the roots that were torn down, keeping the others in order.
    void RemoveTornDownRoots();
    void AdoptRoot(std::unique_ptr<GameObject> object, int index = -1);
    void TearDownAll();

    Engine& engine_;
    std::string name_;
    int handle_;
    bool loaded_ = true;
    bool pruneRoots_ = false;  // has torn-down roots waiting to be removed
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// The set of loaded scenes. One scene, kept for the whole run, holds the persistent objects.
class SceneManager {
public:
    static constexpr std::string_view kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Creates an empty loaded scene (the scene builders fill it).
    Scene& CreateScene(std::string name);
    // Tears down and removes a scene at once. Not for use from a routine of that scene's objects:
    // the engine's unload paths defer it to the end of the frame.
    void UnloadImmediate(Scene& scene);
    Scene* GetScene(std::string_view name) const;
    std::vector<Ref<Scene>> Scenes() const;
    size_t sceneCount() const { return scenes_.size(); }

    Scene* activeScene() const { return active_.get(); }
    void SetActiveScene(Scene& scene) {
        active_ = Ref<Scene>(scene);
        NoteTreeChange();
    }
    Scene& persistentScene() const { return *persistent_; }
    // The components that take Update and LateUpdate, kept as objects change.
    UpdateList& updates() { return updates_; }

    // Moves a root object into the persistent scene so that it survives scene unloads.
    void DontDestroyOnLoad(GameObject& object);
    // Finds an object by name or path in every loaded scene (the active one first). A name that
    // one live object has, or none, is a lookup; the answers for other names and for paths are
    // remembered until the tree next changes.
    GameObject* Find(std::string_view nameOrPath) const;
    void TearDownAll();

    // Moves on whenever what a search of the tree could find changes: an object or component
    // added, removed, renamed or moved, a scene loaded, unloaded or made active. Equal readings
    // mean the same objects, components, names and order.
    std::uint64_t treeVersion() const { return treeVersion_; }
    void NoteTreeChange() { ++treeVersion_; }

private:
    friend class GameObject;  // reports names as objects come, go and are renamed

    // How many live (not torn-down) objects have a name, and that object once a search found
    // it while it was the only one.
    struct Named {
        int count = 0;
        GameObject* only = nullptr;
    };
    void NameAdded(const std::string& name);
    void NameRemoved(const std::string& name);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    GameObject* FindUncached(std::string_view nameOrPath) const;

    Engine& engine_;
    UpdateList updates_;  // before the scenes: they report to it until they are gone
    // Live objects by name, before the scenes for the same reason.
    mutable std::unordered_map<std::string, Named, NameHash, std::equal_to<>> names_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Ref<Scene> active_;
    int nextHandle_ = 1;
    std::uint64_t treeVersion_ = 0;
    // Find's answers at findVersion_ (an empty Ref: nothing by that name).
    mutable std::unordered_map<std::string, Ref<GameObject>, NameHash, std::equal_to<>> found_;
    mutable std::uint64_t findVersion_ = 0;
};

}  // namespace engine
