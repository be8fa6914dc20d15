/*
 * Keeps the active, enabled components in tree order, so that a frame can walk them without
 * walking the tree. Add queues newcomers, and the start of the next outermost walk brings the list
 * up to date: a full rebuild after a reorder, otherwise a sweep of stale entries and a merge of
 * the queue. The rebuild's traversal and TreeLess must describe the same order, because the merge
 * binary-searches a list that either of them may have arranged.
 */
#include "engine/scene/update_list.hpp"

#include <algorithm>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {
namespace {

bool Updatable(const Component& c) {
    return c.isActiveAndEnabled();
}

// A component not found gets the list's size, which sorts it after those that are.
size_t ComponentIndex(const GameObject& object, const Component& component) {
    const auto& list = object.components();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &component) {
            return i;
        }
    }
    return list.size();
}

}  // namespace

void UpdateList::Add(Component& component) {
    component.updateStamp_ = walk_;
    startsPending_ = true;
    // The flag means "in list_ or added_". A component switched off and on again between walks
    // still carries it and keeps its entry, so it isn't queued twice.
    if (!component.inUpdateList_) {
        component.inUpdateList_ = true;
        added_.emplace_back(&component);
    }
}

const std::vector<Ref<Component>>& UpdateList::BeginWalk(const SceneManager& scenes) {
    if (walking_++ > 0) {
        return list_;  // a walk inside a walk sees the outer one's list
    }
    ++walk_;
    // A rebuild also takes in whatever waits in added_, so no merge follows it. With nothing
    // reordered, stale or added, the lists of the last walk serve again.
    if (reordered_) {
        Rebuild(scenes);
        SplitByPhase();
    } else if (stale_ || !added_.empty()) {
        // Newcomers are placed by comparing with the listed components, which must all be live.
        DropStale();
        if (!added_.empty()) {
            MergeAdded();
        }
        SplitByPhase();
    }
    return list_;
}

// Needs a list_ with no dead entries, since the Refs are used unchecked; it runs right after
// Rebuild or DropStale. A component with both phases goes into both lists, one with neither stays
// in list_ alone.
void UpdateList::SplitByPhase() {
    updaters_.clear();
    lateUpdaters_.clear();
    for (const Ref<Component>& ref : list_) {
        const Component* c = ref.get();
        if (c->hasUpdate_) {
            updaters_.push_back(ref);
        }
        if (c->hasLateUpdate_) {
            lateUpdaters_.push_back(ref);
        }
    }
}

void UpdateList::Rebuild(const SceneManager& scenes) {
    startsPending_ = true;
    // Flags are cleared before the walk because it may not reach every old entry. One left set on
    // a hidden component would make a later Add skip it.
    for (auto* list : {&list_, &added_}) {
        for (auto& ref : *list) {
            if (Component* c = ref.get()) {
                c->inUpdateList_ = false;
            }
        }
        list->clear();
    }
    ++treeWalks_;
    std::vector<const GameObject*> stack;
    auto walkScene = [&](const Scene& scene) {
        // Pushed last to first, so the stack gives back the first root first; children are pushed
        // the same way. Testing before the decrement ends the unsigned count at zero without
        // wrapping.
        for (size_t i = scene.rootCount(); i-- > 0;) {
            stack.push_back(&scene.root(i));
        }
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            // Skipping here leaves out the whole subtree, as its children are never pushed.
            if (!o->activeInHierarchy()) {
                continue;
            }
            for (const auto& c : o->components()) {
                if (Updatable(*c)) {
                    c->inUpdateList_ = true;
                    list_.emplace_back(c.get());
                }
            }
            for (size_t i = o->childCount(); i-- > 0;) {
                stack.push_back(&o->child(i));
            }
        }
    };
    walkScene(scenes.persistentScene());
    for (const auto& s : scenes.Scenes()) {
        if (const Scene* scene = s.get()) {
            walkScene(*scene);
        }
    }
    stale_ = false;
    reordered_ = false;
}

// Removes destroyed, inactive and disabled components and keeps the rest in order. A component
// that still exists has its flag cleared, so that Add can queue it again later.
void UpdateList::DropStale() {
    auto drop = [](Ref<Component>& ref) {
        Component* c = ref.get();
        if (c && Updatable(*c)) {
            return false;
        }
        if (c) {
            c->inUpdateList_ = false;
        }
        return true;
    };
    std::erase_if(list_, drop);
    std::erase_if(added_, drop);
    stale_ = false;
}

void UpdateList::MergeAdded() {
    // Every entry is live here: stale ones were dropped, and nothing has moved since the list was
    // last in order, so both sides compare by their place in the tree.
    std::stable_sort(added_.begin(), added_.end(),
                     [this](const Ref<Component>& a, const Ref<Component>& b) {
                         return TreeLess(*a.get(), *b.get());
                     });
    // Copies runs of the old list with newcomers between them: places 1, 4, 6 and newcomers 2, 5
    // give 1, 2, 4, 5, 6. As the newcomers are sorted, each search can start where the last one
    // ended.
    merged_.clear();
    merged_.reserve(list_.size() + added_.size());
    auto from = list_.begin();
    for (auto& ref : added_) {
        // Binary search for each newcomer keeps the work at log n comparisons apiece.
        auto at = std::upper_bound(from, list_.end(), ref,
                                   [this](const Ref<Component>& a, const Ref<Component>& b) {
                                       return TreeLess(*a.get(), *b.get());
                                   });
        merged_.insert(merged_.end(), from, at);
        merged_.push_back(ref);
        from = at;
    }
    merged_.insert(merged_.end(), from, list_.end());
    // After the swap merged_ holds the old list; clearing it drops the Refs but keeps the storage
    // for the next merge.
    list_.swap(merged_);
    merged_.clear();
    added_.clear();
}

// Orders two components as Rebuild would meet them: by scene, then depth first, then by position
// on their object.
bool UpdateList::TreeLess(const Component& a, const Component& b) {
    const GameObject& oa = a.gameObject();
    const GameObject& ob = b.gameObject();
    int sceneA = oa.scene().handle();
    int sceneB = ob.scene().handle();
    if (sceneA != sceneB) {
        return sceneA < sceneB;  // the persistent scene is 0, then scenes in load order
    }
    if (&oa == &ob) {
        return ComponentIndex(oa, a) < ComponentIndex(oa, b);
    }
    auto rootPath = [](const GameObject& o, std::vector<const GameObject*>& path) {
        path.clear();
        for (const GameObject* p = &o; p; p = p->parent()) {
            path.push_back(p);
        }
        std::reverse(path.begin(), path.end());
    };
    // The paths are members reused as scratch space, overwritten by each comparison that gets this
    // far.
    rootPath(oa, pathA_);
    rootPath(ob, pathB_);
    size_t i = 0;
    while (i < pathA_.size() && i < pathB_.size() && pathA_[i] == pathB_[i]) {
        ++i;
    }
    if (i == pathA_.size()) {
        return true;  // `a` is on an ancestor of `b`: an object's components come before its
                      // children
    }
    if (i == pathB_.size()) {
        return false;
    }
    // The first objects that differ are siblings, or roots of one scene, so their indices decide:
    // for R/X/P against R/Y the paths part at X and Y, and the depth of P doesn't matter.
    return pathA_[i]->siblingIndex_ < pathB_[i]->siblingIndex_;
}

}  // namespace engine
