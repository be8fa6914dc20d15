#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/i_message_handle.hpp"
#include "core/message.hpp"
#include "core/vek_message_type.hpp"
#include "engine/event/connection.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// The game's one publish/subscribe channel. Delivery is synchronous: every subscriber of the
// message's type is called before SendMessage returns, the most recent subscriber first. A handler
// may unsubscribe itself (or others) while it runs: a delivery reaches only the subscriptions that
// existed when it began and are still in place at their turn, so a subscriber removed before its
// turn is not called (even if it subscribes again meanwhile), one added during a delivery waits for
// the next message, and nobody is called twice. The manager lives on a persistent object; the
// first one wins.
class MessageManager : public engine::Singleton<MessageManager> {
public:
    MessageManager();

    // The live manager of this engine, or null before it has registered.
    static MessageManager* instance(const engine::Engine& engine);

    // Appends `handle` to the type's list unless it is listed already.
    void AddSubcriber(VekMessageType type, IMessageHandle* handle);
    // Subscribes `handle` for as long as the returned connection is held: for subscribers that are
    // not scene objects (services, tests, helpers), which the bus cannot watch for destruction.
    // A handle already listed for the type is left as it is and gets an empty connection.
    engine::Connection Subscribe(VekMessageType type, IMessageHandle* handle);
    // Removes `handle` from the type's list; an unknown subscriber is ignored.
    void RemoveSubcriber(VekMessageType type, IMessageHandle* handle);
    // Delivers now. A handler's exception propagates to the caller.
    void SendMessage(const Message& message);
    // Delivers after `seconds` of scaled game time (held while the time scale is 0).
    void SendMessageWithDelay(Message message, float seconds);
    // The delaying routine itself, for callers that start it on the manager themselves.
    engine::Routine DelaySendMessage(Message message, float seconds);

    // How many live subscribers the type has (destroyed scene objects not counted).
    std::size_t SubscriberCount(VekMessageType type) const;
    bool IsSubscribed(VekMessageType type, const IMessageHandle* handle) const;

private:
    struct Subscriber {
        IMessageHandle* handle = nullptr;
        // Identifies this subscription across all types: a handle that leaves and rejoins gets a
        // new one, so a delivery under way never mistakes the new subscription for the one it set
        // out to reach, and a connection removes exactly the subscription it was given.
        std::uint64_t serial = 0;
        // Set when the subscriber is a scene object: once it expires the entry is skipped and
        // pruned, never called.
        bool tracked = false;
        engine::ObjectHandle life;

        bool alive() const { return !tracked || !life.expired(); }
    };
    struct SubscriberList {
        // In subscription order, hence in increasing serial order.
        std::vector<Subscriber> entries;
    };
    // What subscription connections point at; it dies with the manager, leaving them empty.
    struct Link final : engine::ConnectionSource {
        explicit Link(MessageManager& owner) : bus(&owner) {}
        void Disconnect(std::uint64_t serial) override;
        bool IsConnected(std::uint64_t serial) const override;
        MessageManager* bus;
    };

    static Subscriber MakeSubscriber(IMessageHandle* handle, std::uint64_t serial);
    static void PruneDead(SubscriberList& list);
    // Appends a subscription unless `handle` is listed; returns its serial (0 when listed).
    std::uint64_t Add(VekMessageType type, IMessageHandle* handle);
    // The list entry of the subscription `serial`, or null.
    const Subscriber* FindSerial(std::uint64_t serial, VekMessageType* type = nullptr) const;

    // A list once created for a type is kept for the whole run (possibly empty).
    std::map<VekMessageType, SubscriberList> subcribers_;
    std::uint64_t nextSerial_ = 1;
    std::shared_ptr<Link> link_ = std::make_shared<Link>(*this);
};

}  // namespace velmora
