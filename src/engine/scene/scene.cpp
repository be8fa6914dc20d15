/*
 * Owns the object trees of the loaded scenes and answers searches over them. A Scene holds its
 * roots in sibling order; the SceneManager holds the scenes, a count of live objects per name and
 * a memory of past searches. Changes to the root or scene lists move the tree version on, and that
 * is what makes remembered answers expire, so a new way of changing the tree must call
 * NoteTreeChange too. Objects cross between scenes by DetachRoot followed by AdoptRoot.
 */
#include "engine/scene/scene.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace engine {

namespace {
// Names remembered by SceneManager::Find before the memory starts afresh (names built on the fly
// would otherwise pile up while the tree stays still).
constexpr std::size_t kFindCacheLimit = 256;
}  // namespace

Scene::Scene(Engine& engine, std::string name, int handle)
    : engine_(engine), name_(std::move(name)), handle_(handle) {}

Scene::~Scene() {
    TearDownAll();
}

GameObject& Scene::CreateRoot(std::string name, bool active) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->activeSelf_ = active;
    object->activeInHierarchy_ = active;
    // A root's sibling index is its place in roots_; DetachRoot and the update order rely on the
    // two agreeing.
    object->siblingIndex_ = static_cast<int>(roots_.size());
    GameObject& ref = *object;
    roots_.push_back(std::move(object));
    engine_.scenes().NoteTreeChange();
    return ref;
}

std::vector<Ref<GameObject>> Scene::Roots() const {
    std::vector<Ref<GameObject>> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        out.emplace_back(r.get());
    }
    return out;
}

// With "a/b/c" each root named "a" is asked for "b/c", and a root without it passes the turn to
// the next one of that name. If no root answers, the whole text is looked for below every root.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view head =
        slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() == head && !r->tornDown_) {
            if (slash == std::string_view::npos) {
                return r.get();
            }
            if (GameObject* found = r->FindChild(nameOrPath.substr(slash + 1))) {
                return found;
            }
        }
    }
    for (const auto& r : roots_) {
        if (GameObject* found = r->FindChild(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

// Hands over ownership of a root, or returns null for a child or an object of another scene. The
// detached tree still names this scene as its own until AdoptRoot rewrites it.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& object) {
    if (object.parent_ || &object.scene() != this) {
        return nullptr;
    }
    int at = object.SiblingIndex();
    if (at < 0) {
        return nullptr;
    }
    auto owned = std::move(roots_[at]);
    roots_.erase(roots_.begin() + at);
    // Roots after the gap have moved down by one, so numbering restarts from there.
    GameObject::Renumber(roots_, static_cast<size_t>(at));
    engine_.scenes().NoteTreeChange();
    return owned;
}

void Scene::RemoveTornDownRoots() {
    // The list is settled before the objects go, in case their destructors look at it.
    auto gone = GameObject::TakeTornDown(roots_);
    engine_.scenes().NoteTreeChange();
}

// Takes over a detached tree and points every object in it at this scene. An index below zero or
// past the end appends: with three roots, -1 and 7 both become 3.
void Scene::AdoptRoot(std::unique_ptr<GameObject> object, int index) {
    std::vector<GameObject*> stack{object.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = this;
        for (auto& c : o->children_) {
            stack.push_back(c.get());
        }
    }
    object->parent_ = nullptr;
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        index = static_cast<int>(roots_.size());
    }
    roots_.insert(roots_.begin() + index, std::move(object));
    GameObject::Renumber(roots_, static_cast<size_t>(index));
    // Newcomers are merged into the update list on the assumption that listed components kept
    // their places, so a move has to be reported.
    engine_.scenes().updates().MarkReordered();
    engine_.scenes().NoteTreeChange();
}

void Scene::TearDownAll() {
    loaded_ = false;
    // Roots() is a copy made of Refs, so the loop doesn't depend on roots_ staying unchanged while
    // objects are torn down, and a root already gone reads null.
    for (auto& r : Roots()) {
        if (GameObject* o = r.get()) {
            o->TearDown();
        }
    }
    roots_.clear();
}

// Handle 0 sorts the persistent scene ahead of the others in update order; CreateScene numbers
// from 1 upwards and never reuses a handle.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>(engine, std::string(kPersistentSceneName), 0)) {}

SceneManager::~SceneManager() {
    TearDownAll();
}

// Unloads the newest scene first and the persistent objects last. The persistent scene itself
// stays, emptied.
void SceneManager::TearDownAll() {
    while (!scenes_.empty()) {
        UnloadImmediate(*scenes_.back());
    }
    if (persistent_) {
        persistent_->TearDownAll();
    }
}

Scene& SceneManager::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(engine_, std::move(name), nextHandle_++));
    NoteTreeChange();
    Scene& s = *scenes_.back();
    if (!active_) {
        active_ = Ref<Scene>(s);
    }
    return s;
}

// A scene that isn't in scenes_, such as the persistent one, loses its objects but is not removed.
void SceneManager::UnloadImmediate(Scene& scene) {
    scene.TearDownAll();
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (it == scenes_.end()) {
        return;
    }
    // Keeps the scene alive to the end of the function: were it destroyed by the erase, active_
    // would no longer resolve to it and the comparison below could not tell that a new active
    // scene is needed.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    NoteTreeChange();
    if (active_.get() == owned.get()) {
        active_.reset();
        if (!scenes_.empty()) {
            active_ = Ref<Scene>(*scenes_.front());
        }
    }
}

// Of several loaded scenes with one name the earliest loaded answers, and a loaded scene goes
// before the persistent one.
Scene* SceneManager::GetScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) {
            return s.get();
        }
    }
    if (name == kPersistentSceneName) {
        return persistent_.get();
    }
    return nullptr;
}

std::vector<Ref<Scene>> SceneManager::Scenes() const {
    std::vector<Ref<Scene>> out;
    for (const auto& s : scenes_) {
        out.emplace_back(s.get());
    }
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // DetachRoot refuses an object that has a parent, so a child is made a root first.
    if (object.parent()) {
        object.SetParent(nullptr, true);
    }
    if (&object.scene() == persistent_.get()) {
        return;
    }
    auto owned = object.scene().DetachRoot(object);
    if (owned) {
        persistent_->AdoptRoot(std::move(owned));
    }
}

void SceneManager::NameAdded(const std::string& name) {
    Named& named = names_[name];
    ++named.count;
    named.only = nullptr;  // found again by the next search
}

void SceneManager::NameRemoved(const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end()) {
        return;
    }
    // Going from two holders to one puts the name back on the quick path in Find, which then
    // searches once for the survivor.
    if (--it->second.count <= 0) {
        names_.erase(it);
    } else {
        it->second.only = nullptr;
    }
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        auto named = names_.find(nameOrPath);
        if (named == names_.end()) {
            return nullptr;  // no live object has the name
        }
        if (named->second.count == 1) {
            // The one object with the name is the answer wherever it is in the tree; it stays
            // the answer until it is torn down or renamed, or another takes the name.
            if (!named->second.only) {
                named->second.only = FindUncached(nameOrPath);
            }
            return named->second.only;
        }
    }
    // The size is tested before an insertion, so the memory can reach 257 entries; the next search
    // to get here empties it.
    if (findVersion_ != treeVersion_ || found_.size() > kFindCacheLimit) {
        found_.clear();
        findVersion_ = treeVersion_;
    }
    if (auto it = found_.find(nameOrPath); it != found_.end()) {
        return it->second.get();  // nothing has been destroyed since: the Ref is live if set
    }
    GameObject* found = FindUncached(nameOrPath);
    // Misses are remembered too, as an empty Ref, so asking again for an absent path costs no walk
    // until the tree changes.
    found_.emplace(std::string(nameOrPath), found ? Ref<GameObject>(found) : Ref<GameObject>());
    return found;
}

GameObject* SceneManager::FindUncached(std::string_view nameOrPath) const {
    if (Scene* active = active_.get()) {
        if (GameObject* o = active->Find(nameOrPath)) {
            return o;
        }
    }
    for (const auto& s : scenes_) {
        if (s.get() != active_.get()) {
            if (GameObject* o = s->Find(nameOrPath)) {
                return o;
            }
        }
    }
    return persistent_->Find(nameOrPath);
}

}  // namespace engine
