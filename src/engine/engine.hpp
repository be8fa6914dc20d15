#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/text_assets.hpp"
#include "engine/engine_system.hpp"
#include "engine/frame_phase.hpp"
#include "engine/random/random.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/singleton.hpp"
#include "engine/settings/settings.hpp"
#include "engine/storage/async_file_writer.hpp"
#include "engine/storage/paths.hpp"
#include "engine/time/fixed_stepper.hpp"
#include "engine/time/time.hpp"
#include "engine/time/time_source.hpp"
#include "engine/type_slot.hpp"

namespace engine {

struct EngineOptions {
    std::string appName = "velmora";
    std::filesystem::path dataDir;     // empty: resolved as Paths says
    std::filesystem::path contentDir;  // empty: resolved as Paths says
    bool headless = true;              // no render phase
    // The clock. Null: a ManualTimeSource when headless, the system clock otherwise.
    std::shared_ptr<TimeSource> timeSource;
    // Seed of the engine's random source. Empty: drawn from the secure source (and logged, so
    // that a session can be repeated with --seed).
    std::optional<std::uint64_t> seed;
};

// The running game's context: clock, scheduler, scenes, settings, folders, content, singletons and
// systems. Nothing here is process-wide, so every test starts from a fresh engine.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return *scenes_; }
    Settings& settings() { return *settings_; }
    // Writes files off the main thread; its reports arrive as posted tasks.
    AsyncFileWriter& fileWriter() { return *fileWriter_; }
    const Paths& paths() const { return paths_; }
    const TextAssets& assets() const { return assets_; }
    bool headless() const { return options_.headless; }
    TimeSource& timeSource() { return *timeSource_; }
    // The one source of simulation randomness, seeded at start.
    Random& random() { return random_; }
    const Random& random() const { return random_; }
    // The manual clock, or null when the engine runs on the system clock.
    ManualTimeSource* manualClock() { return dynamic_cast<ManualTimeSource*>(timeSource_.get()); }

    // Runs the next fixed tick (1/60 s, its exact length from FrameMicros of its index): the
    // same step whoever drives it. The window calls it as often as its FixedStepper says ticks
    // are due; headless runs step it through the functions below.
    void Frame();
    // Manual clock only: moves the clock by one tick and runs it, `count` times.
    void StepFrames(int count);
    // Manual clock only: runs ticks until `seconds` of real time have passed.
    void StepSeconds(double seconds);
    // Manual clock only: steps frames until `condition` holds, at most `maxFrames`; returns whether
    // it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);

    // Deferred destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject& object) { scenes_->DontDestroyOnLoad(object); }

    // Per-type singletons: the first live instance registered wins.
    template <class T>
    T* GetSingleton() const {
        auto it = singletons_.find(std::type_index(typeid(T)));
        return it == singletons_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    bool RegisterSingleton(std::type_index type, Component& instance);
    Component* FindSingletonInstance(std::type_index type) const {
        auto it = singletons_.find(type);
        return it == singletons_.end() ? nullptr : it->second.get();
    }
    // The same through the type's TypeSlot, remembered per slot: a remembered instance that is
    // still alive is the registered one (an entry is only replaced once its instance is gone).
    Component* FindSingletonInstance(std::size_t slot, std::type_index type) const {
        if (slot < singletonSlots_.size()) {
            if (Component* known = singletonSlots_[slot].get()) {
                return known;
            }
        }
        Component* found = FindSingletonInstance(type);
        if (found) {
            if (slot >= singletonSlots_.size()) {
                singletonSlots_.resize(slot + 1);
            }
            singletonSlots_[slot] = Ref<Component>(found);
        }
        return found;
    }

    template <class T>
    T& system() {
        if (T* found = FindSystem<T>()) {
            return *found;
        }
        return InstallSystem<T>(std::make_unique<T>(*this));
    }
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = TypeSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    // Installs (or replaces) a system; used to inject a backend before it is first asked for.
    template <class T>
    T& InstallSystem(std::unique_ptr<T> instance) {
        T& ref = *instance;
        const std::size_t slot = TypeSlot<T>();
        if (slot >= systemSlots_.size()) {
            systemSlots_.resize(slot + 1, nullptr);
        }
        systemSlots_[slot] = &ref;
        systems_.push_back(std::move(instance));
        return ref;
    }

    int AddFrameHook(FramePhase phase, HookOrder order, std::function<void()> hook);
    int AddFrameHook(FramePhase phase, std::function<void()> hook) {
        return AddFrameHook(phase, HookOrder::Default, std::move(hook));
    }
    // Safe from inside a hook: a removed hook that has not run yet in this phase does not run.
    void RemoveFrameHook(int id);

    // Thread-safe: runs `task` on the main thread at the start of the next frame.
    void Post(std::function<void()> task);

    // Length of tick `frameIndex` in microseconds (see TickMicros): frame k ends at k/60 s.
    static Micros FrameMicros(std::int64_t frameIndex) { return TickMicros(frameIndex); }

private:
    void RunHooks(FramePhase phase);
    void RunPosted();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroyQueue();

    EngineOptions options_;
    std::shared_ptr<TimeSource> timeSource_;
    Time time_;
    Random random_;
    Paths paths_;
    TextAssets assets_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AsyncFileWriter> fileWriter_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::unordered_map<std::type_index, Ref<Component>> singletons_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemSlots_;              // by TypeSlot of the type installed as
    mutable std::vector<Ref<Component>> singletonSlots_;  // by TypeSlot: instances found

    struct Hook {
        int id;
        HookOrder order;
        std::function<void()> fn;
        bool removed = false;
    };
    static constexpr int kPhaseCount = static_cast<int>(FramePhase::Render) + 1;
    // Per phase, sorted by (order, id). Hooks added while hooks run wait in pendingHooks_ and
    // join after the walk, so a walk never copies or reorders the list it is on.
    std::vector<Hook> hooks_[kPhaseCount];
    std::vector<std::pair<FramePhase, Hook>> pendingHooks_;
    int runningHooks_ = 0;
    int nextHook_ = 1;
    void MergeHooks();
    void InsertHook(FramePhase phase, Hook hook);

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
};

}  // namespace engine
