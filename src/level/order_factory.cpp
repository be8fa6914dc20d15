/*
 * Deals out a level's order ids one at a time, in groups with a pause after each. The game start
 * message leads to Prepare, which copies the groups and sets the interval. GetOrderData then steps
 * orderIndex through all groups as one ring and stamps the time at each group's last id. It does
 * not check the pause itself, so callers ask CanGetOrder first.
 */
#include "level/order_factory.hpp"

#include <algorithm>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/helper_data.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "data/pass_helper_controller.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"

namespace velmora {

void OrderFactory::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice; with no bus it stays false, so a
    // later enable tries again.
    if (MessageManager* bus = MessageManager::instance(engine()); bus && !subscribed_) {
        bus->AddSubcriber(VekMessageType::OnGameStart, this);
        subscribed_ = true;
    }
}

void OrderFactory::OnDisable() {
    if (MessageManager* bus = MessageManager::instance(engine()); bus && subscribed_) {
        bus->RemoveSubcriber(VekMessageType::OnGameStart, this);
    }
    subscribed_ = false;
}

void OrderFactory::Handle(const Message& message) {
    if (message.type != VekMessageType::OnGameStart) {
        return;
    }
    const LevelDataController* levels = LevelDataController::Instance(engine());
    if (!levels || !levels->currentLevel) {
        engine::Log::Error("orders: the game started without a current level; no orders");
        return;
    }
    const HelperData* help = nullptr;
    if (const PassHelperController* helpers = PassHelperController::Instance(engine())) {
        const DataController* data = DataController::Instance(engine());
        const int lostCount = data && data->gameData ? data->gameData->lostCount : 0;
        help = helpers->GetHelperData(lostCount);
    }
    Prepare(*levels->currentLevel, help);
}

void OrderFactory::Prepare(const LevelData& level, const HelperData* help) {
    orders = level.orders;
    const double plus = help ? help->orderIntervalPlus : 0;
    // A negative helper bonus can shorten the interval but not below zero: 3 s with -4 s gives 0.
    orderIntervalMicros_ =
        std::max<engine::Micros>(0, engine::SecondsToMicros(double{level.orderInterval} + plus));
    // Backdated by one interval so the first group need not wait. At 12 s with a 5 s interval the
    // stamp is 7 s; the test is strict, so orders open once the clock passes 12 s.
    timeStampMicros_ = time().gameMicros() - orderIntervalMicros_;
    // Assigned, never added to: a second start must not stretch the sequence past its ids.
    std::int64_t count = 0;
    for (const OrderData& group : orders) {
        count += static_cast<std::int64_t>(group.orderIds.size());
    }
    orderCount = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
    if (orderCount == 0) {
        engine::Log::Error("content: level ", level.chapter, "_", level.id,
                           " lists no order ids: its in-room orders are skipped");
    }
}

bool OrderFactory::CanGetOrder() const {
    return time().gameMicros() - timeStampMicros_ > orderIntervalMicros_;
}

int OrderFactory::GetOrderData() {
    if (orders.empty() || orderCount <= 0) {
        return -1;
    }
    // Widened so the increment cannot overflow, then wrapped to the first id after the last.
    const std::int32_t next =
        static_cast<std::int32_t>((std::int64_t{orderIndex} + 1) % orderCount);
    std::int32_t position = 0;
    for (const OrderData& group : orders) {
        const std::int32_t size = static_cast<std::int32_t>(group.orderIds.size());
        if (next < position + size) {
            orderIndex = next;
            // Only a group's last id starts the pause. With groups {4,7} and {9}, index 1 returns
            // 7 and stamps, index 2 returns 9 and stamps, and index 0 returns 4 without stamping.
            if (next == position + size - 1) {
                timeStampMicros_ = time().gameMicros();
            }
            return group.orderIds[static_cast<std::size_t>(next - position)];
        }
        position += size;
    }
    return -1;
}

double OrderFactory::timeStamp() const {
    return engine::MicrosToSeconds(timeStampMicros_);
}

double OrderFactory::orderInterval() const {
    return engine::MicrosToSeconds(orderIntervalMicros_);
}

void OrderFactory::HashState(engine::StateHasher& hasher) const {
    hasher.Int(orderIndex).Int(orderCount).Int(timeStampMicros_).Int(orderIntervalMicros_);
    hasher.Int(static_cast<std::int64_t>(orders.size()));
    for (const OrderData& group : orders) {
        // Group sizes go in as well as ids, so {1,2},{3} and {1},{2,3} feed the hasher different
        // values; the split decides when pauses fall.
        hasher.Int(static_cast<std::int64_t>(group.orderIds.size()));
        for (std::int32_t id : group.orderIds) {
            hasher.Int(id);
        }
    }
}

}  // namespace velmora
