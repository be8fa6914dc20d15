#pragma once

#include <cstdint>
#include <vector>

#include "core/i_message_handle.hpp"
#include "data/order_data.hpp"
#include "engine/scene/singleton.hpp"
#include "engine/time/date_time.hpp"

namespace velmora {

struct HelperData;
struct LevelData;

// Decides which item each in-room order of the level asks for and how fast orders come. The
// level's order groups form one sequence (their ids in document order, used cyclically) that
// every room shares: the ids of a group come back to back, and after a group's last id the next
// waits orderInterval seconds of game time.
class OrderFactory : public engine::Singleton<OrderFactory>, public IMessageHandle {
public:
    std::vector<OrderData> orders;  // the level's order groups
    std::int32_t orderIndex = -1;   // position of the last id handed out in the sequence
    std::int32_t orderCount = 0;    // number of ids in the sequence

    // Prepares the level on OnGameStart (subscribed while the object is active).
    void Handle(const Message& message) override;
    // What OnGameStart does, for the current level and the help record of the player's losing
    // streak: the level's groups, its interval plus the help's orderIntervalPlus, the first order
    // due as soon as any game time passes. A level without order ids is a content error: logged,
    // and GetOrderData answers -1 so that rooms skip their orders.
    void Prepare(const LevelData& level, const HelperData* help);

    // Whether more than orderInterval seconds of game time have passed since timeStamp.
    bool CanGetOrder() const;
    // The next order's item id, or -1 when the level has no order ids.
    int GetOrderData();

    // Game seconds at which the last group was used up.
    double timeStamp() const;
    // Seconds between order groups.
    double orderInterval() const;

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Micros timeStampMicros_ = 0;
    engine::Micros orderIntervalMicros_ = 0;
    bool subscribed_ = false;
};

}  // namespace velmora
