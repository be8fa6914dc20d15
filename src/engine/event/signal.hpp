#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/event/connection.hpp"

namespace engine {

// A typed list of listeners (button clicks, toggle changes, select events). Listeners are called
// in the order they were added, on a copy of the list, so a listener may add or remove listeners
// (itself included) while the signal is being invoked; one removed before its turn is not called.
//
// AddListener returns the listener's Connection: keep it for as long as the listener should hear
// the signal (a component holds it as a member, so the listener goes with the component), or
// Release() it for a listener that lives as long as the signal itself.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() = default;
    // A copy has the same listeners but connections keep referring to the original.
    Signal(const Signal& other) : listeners_(other.listeners_), nextId_(other.nextId_) {}
    Signal& operator=(const Signal& other) {
        if (this != &other) {
            listeners_ = other.listeners_;
            nextId_ = other.nextId_;
            link_.reset();  // connections to the listeners replaced here now read empty
        }
        return *this;
    }
    Signal(Signal&& other) noexcept
        : listeners_(std::move(other.listeners_)),
          nextId_(other.nextId_),
          link_(std::move(other.link_)) {
        Rebind();
    }
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            listeners_ = std::move(other.listeners_);
            nextId_ = other.nextId_;
            link_ = std::move(other.link_);
            Rebind();
        }
        return *this;
    }

    Connection AddListener(Listener listener) {
        const int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        if (!link_) {
            link_ = std::make_shared<Link>(this);
        }
        return Connection(std::weak_ptr<Link>(link_), static_cast<std::uint64_t>(id));
    }
    // Removes the listener with the id a released connection returned.
    bool RemoveListener(std::uint64_t id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (static_cast<std::uint64_t>(it->id) == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const auto& entry : copy) {
            if (IsStillListening(entry.id)) {
                entry.fn(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    // What connections point at: it follows the signal when the signal moves and dies with it.
    struct Link final : ConnectionSource {
        explicit Link(Signal* owner) : signal(owner) {}
        void Disconnect(std::uint64_t id) override { signal->RemoveListener(id); }
        bool IsConnected(std::uint64_t id) const override {
            return signal->IsStillListening(static_cast<int>(id));
        }
        Signal* signal;
    };

    void Rebind() {
        if (link_) {
            link_->signal = this;
        }
    }
    bool IsStillListening(int id) const {
        for (const auto& e : listeners_) {
            if (e.id == id) {
                return true;
            }
        }
        return false;
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    std::shared_ptr<Link> link_;
};

}  // namespace engine
