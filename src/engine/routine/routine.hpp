#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/time/date_time.hpp"

namespace engine {

class RoutineScheduler;
using RoutineId = std::uint64_t;

// What a suspended routine is waiting for.
enum class WaitKind {
    None,        // runnable at once (only while starting)
    NextFrame,   // the next routine phase
    GameTime,    // until scaled game time reaches `until`
    RealTime,    // until unscaled real time reaches `until`
    Condition,   // until `condition` returns true (checked once a frame)
    EndOfFrame,  // the end-of-frame phase of `frame`
    Child,       // until routine `child` has finished
};

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    Micros until = 0;
    std::int64_t frame = 0;
    RoutineId child = 0;
    std::function<bool()> condition;
};

// Return type of every timed behaviour. A routine does nothing until it is started on a scheduler
// (usually through Component::StartRoutine); an unstarted Routine destroys its frame when dropped.
//
// Coroutine lambdas must not capture: the lambda object dies before the routine ends. Pass what
// the routine needs as parameters (they are copied into the frame) or use member functions.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineId id = 0;
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // `co_await SomeRoutine();` runs the other routine to its end (on the same owner) and then
    // continues. Stopping the outer routine stops the inner one too.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

namespace wait {

// Base of the wait awaitables: records what to wait for in the suspended routine's promise.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resume in the next frame's routine phase.
WaitAwaiter NextFrame();
// Resume after `seconds` of scaled game time (held while the time scale is 0).
WaitAwaiter Seconds(double seconds);
// Resume after `seconds` of unscaled real time.
WaitAwaiter RealSeconds(double seconds);
// Resume in the first routine phase (from the next frame on) where `condition` holds.
WaitAwaiter Until(std::function<bool()> condition);
// Resume in the first routine phase where `condition` no longer holds.
WaitAwaiter While(std::function<bool()> condition);
// Resume at the end of the current frame, after LateUpdate.
WaitAwaiter EndOfFrame();
// Resume once the routine with this id (already started) has finished or been stopped.
WaitAwaiter Finished(RoutineId id);

}  // namespace wait

}  // namespace engine
