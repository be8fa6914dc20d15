#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/vek_message_type.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace velmora {

struct LevelData;

// One payload element. Each message type fixes the shape of its payload (see VekMessageType):
// int arrays for level conditions and ordered items, positions for guests, the level for win and
// lose, a component reference plus an int for a delivery to a guest room.
using MessageValue =
    std::variant<std::vector<std::int32_t>, engine::Vec3, std::shared_ptr<const LevelData>,
                 engine::Ref<engine::Component>, std::int32_t>;

// What travels on the bus: a type and, for the types that carry one, a payload. The typed
// accessors throw std::logic_error when the payload does not have the shape the type promises, so
// a publisher's mistake surfaces at the subscriber instead of reading the wrong memory.
struct Message {
    VekMessageType type = VekMessageType::OnGameStart;
    // Absent for the types without payload.
    std::optional<std::vector<MessageValue>> data;

    Message() = default;
    explicit Message(VekMessageType messageType) : type(messageType) {}
    Message(VekMessageType messageType, std::vector<MessageValue> payload)
        : type(messageType), data(std::move(payload)) {}

    // OnGameStart with the level's conditions.
    static Message GameStart(std::vector<std::int32_t> conditions);
    // OnWinGame / OnLoseGame with the current level.
    static Message WithLevel(VekMessageType messageType, std::shared_ptr<const LevelData> level);
    // OnCustomerBecameFirst / OnCustomerCheckout / OnCustomerCheckin with a world position.
    static Message WithPosition(VekMessageType messageType, engine::Vec3 position);
    // OnCustomerOrder with the ordered item id.
    static Message CustomerOrder(std::int32_t itemId);
    // OnTryDeliverNonThrowable with the guest room and the item the clerk brings.
    static Message TryDeliverNonThrowable(engine::Ref<engine::Component> room, std::int32_t itemId);

    bool hasData() const { return data.has_value() && !data->empty(); }

    // Element 0 as the level's conditions.
    const std::vector<std::int32_t>& Conditions() const;
    // Element 0 as a level.
    const std::shared_ptr<const LevelData>& Level() const;
    // Element 0 as a world position.
    engine::Vec3 Position() const;
    // Element 0 as a one-element id array: the ordered item.
    std::int32_t OrderedItem() const;
    // Element 0 as the guest room (empty once the room is destroyed).
    engine::Ref<engine::Component> Room() const;
    // Element 1 as the item id.
    std::int32_t ItemId() const;

    // Element `index` as T, or null when absent or of another kind.
    template <class T>
    const T* Get(std::size_t index) const {
        if (!data || index >= data->size()) {
            return nullptr;
        }
        return std::get_if<T>(&(*data)[index]);
    }
};

}  // namespace velmora
