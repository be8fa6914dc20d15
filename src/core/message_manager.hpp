#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/i_message_handle.hpp"
#include "core/message.hpp"
#include "core/vek_message_type.hpp"
#include "engine/engine.hpp"
#include "engine/routine/routine.hpp"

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
        // Identifies this subscription: a handle that leaves and rejoins gets a new one, so a
        // delivery under way never mistakes the new subscription for the one it set out to reach.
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
        std::uint64_t nextSerial = 1;
    };

    static Subscriber MakeSubscriber(IMessageHandle* handle, std::uint64_t serial);
    static void PruneDead(SubscriberList& list);

    // A list once created for a type is kept for the whole run (possibly empty).
    std::map<VekMessageType, SubscriberList> subcribers_;
};

}  // namespace velmora
