#pragma once

#include <functional>
#include <vector>

namespace velmora {

// A multicast callback fired once: firing takes the handlers out first and then calls them, so a
// handler attached while it fires waits for the next firing instead of being cleared unheard.
template <class Arg>
class GuestHook {
public:
    using Handler = std::function<void(Arg&)>;

    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    // Replaces every handler by this one.
    void Set(Handler handler) {
        handlers_.clear();
        handlers_.push_back(std::move(handler));
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }

    void Fire(Arg& arg) {
        std::vector<Handler> firing;
        firing.swap(handlers_);
        for (auto& handler : firing) {
            handler(arg);
        }
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace velmora
