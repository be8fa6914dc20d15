#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A typed list of listeners (button clicks, toggle changes, select events). Listeners are called
// in the order they were added, on a copy of the list, so a listener may add or remove listeners
// (itself included) while the signal is being invoked.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    bool RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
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
};

}  // namespace engine
