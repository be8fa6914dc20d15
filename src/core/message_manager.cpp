#include "core/message_manager.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace velmora {

MessageManager::MessageManager() {
    persistent_ = true;
}

MessageManager* MessageManager::instance(const engine::Engine& engine) {
    return Instance(engine);
}

MessageManager::Subscriber MessageManager::MakeSubscriber(IMessageHandle* handle,
                                                          std::uint64_t serial) {
    Subscriber subscriber;
    subscriber.handle = handle;
    subscriber.serial = serial;
    // A subscriber that is a scene object carries its life token: should it be destroyed without
    // unsubscribing, the bus skips it instead of calling through a dangling pointer.
    if (auto* object = dynamic_cast<engine::Object*>(handle)) {
        subscriber.tracked = true;
        subscriber.life = object->LifeToken();
    }
    return subscriber;
}

void MessageManager::PruneDead(SubscriberList& list) {
    const auto dead = std::remove_if(list.entries.begin(), list.entries.end(),
                                     [](const Subscriber& s) { return !s.alive(); });
    list.entries.erase(dead, list.entries.end());
}

std::uint64_t MessageManager::Add(VekMessageType type, IMessageHandle* handle) {
    if (!handle) {
        return 0;
    }
    SubscriberList& list = subcribers_[type];
    // A destroyed object's address may be reused by a new subscriber: drop the dead entry first.
    PruneDead(list);
    const bool listed = std::any_of(list.entries.begin(), list.entries.end(),
                                    [handle](const Subscriber& s) { return s.handle == handle; });
    if (listed) {
        return 0;
    }
    const std::uint64_t serial = nextSerial_++;
    list.entries.push_back(MakeSubscriber(handle, serial));
    return serial;
}

void MessageManager::AddSubcriber(VekMessageType type, IMessageHandle* handle) {
    Add(type, handle);
}

engine::Connection MessageManager::Subscribe(VekMessageType type, IMessageHandle* handle) {
    const std::uint64_t serial = Add(type, handle);
    if (serial == 0) {
        return {};
    }
    return engine::Connection(std::weak_ptr<Link>(link_), serial);
}

const MessageManager::Subscriber* MessageManager::FindSerial(std::uint64_t serial,
                                                             VekMessageType* type) const {
    for (const auto& [listType, list] : subcribers_) {
        // Entries are in increasing serial order within each list.
        auto found = std::lower_bound(
            list.entries.begin(), list.entries.end(), serial,
            [](const Subscriber& s, std::uint64_t wanted) { return s.serial < wanted; });
        if (found != list.entries.end() && found->serial == serial) {
            if (type) {
                *type = listType;
            }
            return &*found;
        }
    }
    return nullptr;
}

void MessageManager::Link::Disconnect(std::uint64_t serial) {
    VekMessageType type{};
    if (bus->FindSerial(serial, &type)) {
        auto& entries = bus->subcribers_[type].entries;
        entries.erase(std::find_if(entries.begin(), entries.end(),
                                   [serial](const Subscriber& s) { return s.serial == serial; }));
    }
}

bool MessageManager::Link::IsConnected(std::uint64_t serial) const {
    const Subscriber* found = bus->FindSerial(serial);
    return found && found->alive();
}

void MessageManager::RemoveSubcriber(VekMessageType type, IMessageHandle* handle) {
    auto it = subcribers_.find(type);
    if (it == subcribers_.end()) {
        return;
    }
    auto& entries = it->second.entries;
    auto found = std::find_if(entries.begin(), entries.end(),
                              [handle](const Subscriber& s) { return s.handle == handle; });
    if (found != entries.end()) {
        entries.erase(found);
    }
}

void MessageManager::SendMessage(const Message& message) {
    auto it = subcribers_.find(message.type);
    if (it == subcribers_.end() || it->second.entries.empty()) {
        return;
    }
    // Lists are never erased from the map, so this reference stays valid through the handlers.
    SubscriberList& list = it->second;
    // The subscriptions in place when the message went out; each is called at most once, newest
    // first, and only if it still stands (and is alive) at its turn. Subscriptions made meanwhile,
    // including a removed subscriber's return, wait for the next message.
    std::vector<std::uint64_t> snapshot;
    snapshot.reserve(list.entries.size());
    for (const Subscriber& s : list.entries) {
        snapshot.push_back(s.serial);
    }
    bool sawDead = false;

    for (std::size_t i = snapshot.size(); i-- > 0;) {
        // Unless a handler removed someone, the subscription still sits at its index; otherwise
        // it is looked up again by its serial.
        auto found = list.entries.end();
        if (i < list.entries.size() && list.entries[i].serial == snapshot[i]) {
            found = list.entries.begin() + static_cast<std::ptrdiff_t>(i);
        } else {
            found = std::lower_bound(
                list.entries.begin(), list.entries.end(), snapshot[i],
                [](const Subscriber& s, std::uint64_t serial) { return s.serial < serial; });
        }
        if (found == list.entries.end() || found->serial != snapshot[i]) {
            continue;  // removed before its turn
        }
        if (!found->alive()) {
            sawDead = true;
            continue;
        }
        IMessageHandle* handle = found->handle;
        handle->Handle(message);
    }

    if (sawDead) {
        engine::Log::Warn("message bus: a subscriber of ", ToString(message.type),
                          " was destroyed without unsubscribing; it is skipped and dropped");
        PruneDead(list);
    }
}

void MessageManager::SendMessageWithDelay(Message message, float seconds) {
    const VekMessageType type = message.type;
    if (StartRoutine(DelaySendMessage(std::move(message), seconds)) == 0) {
        // Only an inactive manager refuses routines; say so rather than lose the message quietly.
        engine::Log::Error("message bus: the manager is inactive; delayed ", ToString(type),
                           " is dropped");
    }
}

engine::Routine MessageManager::DelaySendMessage(Message message, float seconds) {
    co_await engine::wait::Seconds(seconds);
    SendMessage(message);
}

std::size_t MessageManager::SubscriberCount(VekMessageType type) const {
    auto it = subcribers_.find(type);
    if (it == subcribers_.end()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(it->second.entries.begin(),
                                                  it->second.entries.end(),
                                                  [](const Subscriber& s) { return s.alive(); }));
}

bool MessageManager::IsSubscribed(VekMessageType type, const IMessageHandle* handle) const {
    auto it = subcribers_.find(type);
    if (it == subcribers_.end()) {
        return false;
    }
    return std::any_of(it->second.entries.begin(), it->second.entries.end(),
                       [handle](const Subscriber& s) { return s.handle == handle && s.alive(); });
}

}  // namespace velmora
