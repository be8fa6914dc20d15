/*
 * Runs the game one fixed tick at a time and sets the order of events within it. Frame drains the
 * posted tasks, then alternates engine work (updates, routines, late updates) with the hooks of
 * each phase, and ends with deferred destruction, a settings flush and rendering. Changes asked
 * for in the middle of a walk are held back: new hooks wait in a pending list, removed ones are
 * marked, and objects to destroy sit in queues until the end of the tick.
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/crypto/crypto.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"

namespace engine {
namespace {

std::shared_ptr<TimeSource> MakeSource(const EngineOptions& options) {
    if (options.timeSource) {
        return options.timeSource;
    }
    if (options.headless) {
        return std::make_shared<ManualTimeSource>();
    }
    return std::make_shared<SystemTimeSource>();
}

// Tests whether a seed was given, not its value, so a given seed of 0 is used as it is. Drawn
// bytes are packed with the first one highest.
std::uint64_t ChooseSeed(const EngineOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    std::uint8_t bytes[8] = {};
    SecureRandomBytes(bytes);
    std::uint64_t seed = 0;
    for (std::uint8_t b : bytes) {
        seed = (seed << 8u) | b;
    }
    return seed;
}

}  // namespace

// Members are built in the order the header declares them, so options_ comes first and the others
// read it rather than the moved-from parameter.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      timeSource_(MakeSource(options_)),
      time_(*timeSource_),
      random_(ChooseSeed(options_)),
      paths_(Paths::Resolve(options_.appName, options_.dataDir, options_.contentDir)),
      assets_(paths_.contentPath),
      routines_(time_) {
    paths_.CreateFolders();
    Log::Info("random seed ", random_.seed(),
              options_.seed ? " (given)" : " (drawn; repeat with --seed)");
    RemoveStaleTemporaries(paths_.persistentDataPath);
    // Reports go through Post, so they run in RunPosted on the thread that calls Frame, not on the
    // writer's.
    fileWriter_ = std::make_unique<AsyncFileWriter>([this](auto task) { Post(std::move(task)); });
    settings_ =
        std::make_unique<Settings>(paths_.persistentDataPath / "settings.json", time_.UtcNow());
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still use systems and settings), then routines, then
    // the systems in reverse order of creation.
    scenes_->TearDownAll();
    routines_.StopAll();
    for (auto& list : hooks_) {
        list.clear();
    }
    pendingHooks_.clear();
    // Cleared before the systems go, so FindSystem returns null instead of a pointer to a
    // destroyed system.
    systemSlots_.clear();
    singletonSlots_.clear();
    while (!systems_.empty()) {
        systems_.pop_back();
    }
    scenes_.reset();
    settings_->Flush();
    // Done by hand because postMutex_ and posted_ are declared later and would otherwise be
    // destroyed before the writer, whose reports call Post.
    fileWriter_.reset();  // waits for the last queued write; its reports are never run
}

// Fails only while a different live instance holds the type. Registering the same instance again
// succeeds, and an entry whose instance is gone is replaced.
bool Engine::RegisterSingleton(std::type_index type, Component& instance) {
    auto it = singletons_.find(type);
    if (it != singletons_.end() && it->second && it->second.get() != &instance) {
        return false;
    }
    singletons_[type] = Ref<Component>(instance);
    return true;
}

int Engine::AddFrameHook(FramePhase phase, HookOrder order, std::function<void()> hook) {
    int id = nextHook_++;
    Hook h{id, order, std::move(hook)};
    if (runningHooks_ > 0) {
        pendingHooks_.emplace_back(phase, std::move(h));
    } else {
        InsertHook(phase, std::move(h));
    }
    return id;
}

// A new hook goes after those of equal order: with orders 0, 0, 1 a new 0 becomes the third entry.
// Ids rise with each call, which keeps the list sorted by (order, id).
void Engine::InsertHook(FramePhase phase, Hook hook) {
    auto& list = hooks_[static_cast<int>(phase)];
    auto at = std::upper_bound(list.begin(), list.end(), hook.order,
                               [](HookOrder o, const Hook& x) { return o < x.order; });
    list.insert(at, std::move(hook));
}

// A listed hook is first marked, since a walk may be on its list; a pending one can be erased at
// once. An unknown id changes nothing.
void Engine::RemoveFrameHook(int id) {
    for (auto& list : hooks_) {
        for (auto& h : list) {
            if (h.id == id) {
                h.removed = true;
            }
        }
    }
    std::erase_if(pendingHooks_, [id](const auto& p) { return p.second.id == id; });
    if (runningHooks_ == 0) {
        MergeHooks();
    }
}

// Call only with runningHooks_ at 0: erasing or inserting would shift the entries under the index
// in RunHooks.
void Engine::MergeHooks() {
    for (auto& list : hooks_) {
        std::erase_if(list, [](const Hook& h) { return h.removed; });
    }
    auto pending = std::move(pendingHooks_);
    pendingHooks_.clear();
    for (auto& [phase, h] : pending) {
        InsertHook(phase, std::move(h));
    }
}

void Engine::RunHooks(FramePhase phase) {
    if (phase == FramePhase::Render && options_.headless) {
        return;
    }
    auto& list = hooks_[static_cast<int>(phase)];
    // A count rather than a flag, since a hook may itself step a frame; merging waits for the
    // outermost walk.
    ++runningHooks_;
    try {
        // Indexing, not iterators: nothing is inserted or erased while runningHooks_ > 0.
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].removed) {
                list[i].fn();
            }
        }
    } catch (...) {
        // Without this a throwing hook would leave the count raised, and later additions and
        // removals would never be merged.
        --runningHooks_;
        if (runningHooks_ == 0) {
            MergeHooks();
        }
        throw;
    }
    --runningHooks_;
    if (runningHooks_ == 0) {
        MergeHooks();
    }
}

void Engine::Post(std::function<void()> task) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(task));
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(postMutex_);
        // Swapped out so that tasks run without the lock: a task may call Post without deadlock,
        // and what it posts runs in the next frame.
        tasks.swap(posted_);
    }
    for (auto& t : tasks) {
        t();
    }
}

void Engine::RunUpdates() {
    // The list is kept as objects change; a walk holds it still, and each entry is checked at
    // its turn, so one destroyed, disabled or deactivated meanwhile is skipped and one that
    // became active meanwhile waits for the next frame.
    UpdateList& updates = scenes_->updates();
    const UpdateList::Walk walk(updates, *scenes_);
    const std::vector<Ref<Component>>& active = walk.entries();
    if (updates.startsPending()) {
        // Components joining while Starts run set the mark again; so does one listed but not
        // taking its turn yet.
        updates.SetStartsPending(false);
        bool waiting = false;
        for (size_t i = 0; i < active.size(); ++i) {
            Component* c = active[i].get();
            if (c && !c->started_) {
                if (updates.TakesTurn(*c)) {
                    c->started_ = true;
                    c->Start();
                } else {
                    waiting = true;
                }
            }
        }
        if (waiting) {
            updates.SetStartsPending(true);
        }
    }
    // A second pass, so every Start due in this frame has run before its first Update.
    const std::vector<Ref<Component>>& updaters = walk.updaters();
    for (size_t i = 0; i < updaters.size(); ++i) {
        Component* c = updaters[i].get();
        if (c && c->started_ && updates.TakesTurn(*c)) {
            c->Update();
        }
    }
}

void Engine::RunLateUpdates() {
    UpdateList& updates = scenes_->updates();
    const UpdateList::Walk walk(updates, *scenes_);
    const std::vector<Ref<Component>>& active = walk.lateUpdaters();
    for (size_t i = 0; i < active.size(); ++i) {
        Component* c = active[i].get();
        if (c && c->started_ && updates.TakesTurn(*c)) {
            c->LateUpdate();
        }
    }
}

void Engine::Frame() {
    time_.BeginTick(FrameMicros(time_.frameCount()));
    RunPosted();
    RunHooks(FramePhase::BeginFrame);
    RunUpdates();
    RunHooks(FramePhase::AfterUpdate);
    routines_.RunFramePhase();
    RunHooks(FramePhase::AfterRoutines);
    RunLateUpdates();
    RunHooks(FramePhase::AfterLateUpdate);
    routines_.RunEndOfFramePhase();
    RunHooks(FramePhase::EndOfFrame);
    // Objects destroyed during the tick stay in place until here, and settings changed by their
    // OnDestroy are still in time for the flush below.
    ProcessDestroyQueue();
    time_.EndTick();
    settings_->Flush();
    RunHooks(FramePhase::Render);
}

void Engine::StepFrames(int count) {
    ManualTimeSource* clock = manualClock();
    if (!clock) {
        throw std::logic_error("StepFrames needs the manual clock");
    }
    for (int i = 0; i < count; ++i) {
        // The wall clock moves with the simulation; the tick's length is fixed by its index.
        clock->Advance(FrameMicros(time_.frameCount()));
        Frame();
    }
}

// Rounds up to whole ticks: 0.51 s is 30.6 ticks and runs 31. The 1e-9 keeps a product a hair
// above a whole number from costing an extra tick.
void Engine::StepSeconds(double seconds) {
    StepFrames(static_cast<int>(std::ceil(seconds * kTicksPerSecond - 1e-9)));
}

// The condition is tested before each frame and once after the last, so with maxFrames 0 it is
// tested once and no frame runs.
bool Engine::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        StepFrames(1);
    }
    return condition();
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) {
        return;
    }
    object->destroyRequested_ = true;
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyRequested_) {
        return;
    }
    component->destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
}

// Each round moves the queues out and handles components before objects. Requests made meanwhile
// land in the emptied member lists for the next round; whatever is left after 16 rounds waits for
// the next frame.
void Engine::ProcessDestroyQueue() {
    // OnDestroy may ask for more destruction: repeat until nothing is pending.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++round) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) {
                continue;
            }
            GameObject& owner = c->gameObject();
            // OnDisable runs only to match an earlier enable, and OnDestroy below only for a
            // component that was awoken.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            routines_.StopOwnedBy(c, false);
            if (c->awoken_) {
                c->OnDestroy();
            }
            c->destroyed_ = true;
            c->ExpireRefs();
            scenes_->updates().MarkStale();
            owner.RemoveDestroyedComponents();
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        // Tear everything down first, then take the torn-down objects out of each parent's list
        // in one pass: removing them one by one would cost the length of the list each time.
        std::vector<Ref<GameObject>> parents;
        std::vector<Ref<Scene>> scenes;
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) {
                continue;  // went with an ancestor
            }
            o->TearDown();
            if (GameObject* parent = o->parent()) {
                // The flag lists each parent once: with 500 of its children destroyed together,
                // its list is still pruned in one pass.
                if (!parent->pruneChildren_) {
                    parent->pruneChildren_ = true;
                    parents.emplace_back(parent);
                }
            } else if (!o->scene().pruneRoots_) {
                o->scene().pruneRoots_ = true;
                scenes.emplace_back(&o->scene());
            }
        }
        // Checked through the Ref again, since a parent may itself have been in this batch.
        for (auto& ref : parents) {
            if (GameObject* parent = ref.get()) {
                parent->pruneChildren_ = false;
                parent->RemoveTornDownChildren();
            }
        }
        for (auto& ref : scenes) {
            if (Scene* scene = ref.get()) {
                scene->pruneRoots_ = false;
                scene->RemoveTornDownRoots();
            }
        }
    }
}

}  // namespace engine
