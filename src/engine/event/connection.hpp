#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Something listeners connect to (a signal, the game's message bus): it can drop one listener by
// the id it gave it, and say whether that listener is still there.
class ConnectionSource {
public:
    virtual void Disconnect(std::uint64_t id) = 0;
    virtual bool IsConnected(std::uint64_t id) const = 0;

protected:
    ~ConnectionSource() = default;
};

// One listener's place in a source, owned: the listener is removed when the connection is
// destroyed or assigned over, so whoever holds it cannot forget to remove the listener. It is
// movable, not copyable; a source that goes first leaves its connections empty, never dangling.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<ConnectionSource> source, std::uint64_t id)
        : source_(std::move(source)), id_(id) {}
    ~Connection() { Disconnect(); }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : source_(std::move(other.source_)), id_(other.id_) {
        other.source_.reset();
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            source_ = std::move(other.source_);
            id_ = other.id_;
            other.source_.reset();
        }
        return *this;
    }

    // Removes the listener now; a no-op when it is gone already.
    void Disconnect() {
        if (auto source = source_.lock()) {
            source->Disconnect(id_);
        }
        source_.reset();
    }
    // The listener is still in place (neither disconnected nor removed by other means).
    bool connected() const {
        auto source = source_.lock();
        return source && source->IsConnected(id_);
    }
    // Gives up ownership: the listener stays until the source goes or it is removed by its id,
    // which is returned.
    std::uint64_t Release() {
        source_.reset();
        return id_;
    }

private:
    std::weak_ptr<ConnectionSource> source_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
