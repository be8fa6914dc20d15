/*
 * Builds bus messages and reads them back with checks. Each factory fixes which kind of value sits
 * at which payload index, and the accessors must use the same kind and index. They check the
 * payload's shape, not the message type.
 */
#include "core/message.hpp"

#include <stdexcept>
#include <string>

namespace velmora {

namespace {

[[noreturn]] void ThrowShape(const Message& message, const char* expected, std::size_t index) {
    throw std::logic_error(std::string("message ") + ToString(message.type) + " has no " +
                           expected + " at payload element " + std::to_string(index));
}

// Turns the null that Get returns for an absent payload, a short one or another kind into an
// exception, so accessors can return a plain reference.
template <class T>
const T& Require(const Message& message, std::size_t index, const char* expected) {
    const T* value = message.Get<T>(index);
    if (!value) {
        ThrowShape(message, expected, index);
    }
    return *value;
}

}  // namespace

Message Message::GameStart(std::vector<std::int32_t> conditions) {
    return Message(VekMessageType::OnGameStart, {MessageValue(std::move(conditions))});
}

Message Message::WithLevel(VekMessageType messageType, std::shared_ptr<const LevelData> level) {
    return Message(messageType, {MessageValue(std::move(level))});
}

Message Message::WithPosition(VekMessageType messageType, engine::Vec3 position) {
    return Message(messageType, {MessageValue(position)});
}

// The single id travels as a one-element list, the same kind as the level conditions; OrderedItem
// takes it out again.
Message Message::CustomerOrder(std::int32_t itemId) {
    return Message(VekMessageType::OnCustomerOrder,
                   {MessageValue(std::vector<std::int32_t>{itemId})});
}

// The order matters: Room reads element 0 and ItemId element 1.
Message Message::TryDeliverNonThrowable(engine::Ref<engine::Component> room, std::int32_t itemId) {
    return Message(VekMessageType::OnTryDeliverNonThrowable,
                   {MessageValue(std::move(room)), MessageValue(itemId)});
}

const std::vector<std::int32_t>& Message::Conditions() const {
    return Require<std::vector<std::int32_t>>(*this, 0, "condition list");
}

// The reference points into this message's payload, so copy the pointer to keep the level longer.
// Only the kind is checked; the pointer itself may be null.
const std::shared_ptr<const LevelData>& Message::Level() const {
    return Require<std::shared_ptr<const LevelData>>(*this, 0, "level");
}

engine::Vec3 Message::Position() const {
    return Require<engine::Vec3>(*this, 0, "position");
}

std::int32_t Message::OrderedItem() const {
    const auto& ids = Require<std::vector<std::int32_t>>(*this, 0, "item id list");
    // An empty list has the right kind and passes Require, but front() on it would be undefined.
    if (ids.empty()) {
        ThrowShape(*this, "item id", 0);
    }
    return ids.front();
}

engine::Ref<engine::Component> Message::Room() const {
    return Require<engine::Ref<engine::Component>>(*this, 0, "guest room");
}

std::int32_t Message::ItemId() const {
    return Require<std::int32_t>(*this, 1, "item id");
}

}  // namespace velmora
