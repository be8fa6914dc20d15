/*
 * Checks which order ids a factory gives out and when. Within a group orders follow one another at
 * once; after the group's last one CanGetOrder stays false until the interval has passed in game
 * time, and after the last group the first comes round again. Tests fill the factory with Prepare,
 * or with the GameStart message and the current level, and a frame has to pass before the first
 * order can be had.
 */
#include "level/order_factory.hpp"

#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "core/message_manager.hpp"
#include "data/data_test.hpp"
#include "data/helper_data.hpp"
#include "data/level_data.hpp"
#include "engine/automation/state_hash.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"

namespace velmora::testing {
namespace {

constexpr engine::Micros kFrameMicros = 16667;  // one tick, rounded up

LevelData MakeLevel(std::vector<std::vector<std::int32_t>> groups, float interval) {
    LevelData level;
    // Chapter 1 and id 9 give the name 1_9 that the last test looks for in the log.
    level.chapter = 1;
    level.id = 9;
    level.orderInterval = interval;
    for (auto& ids : groups) {
        level.orders.push_back(OrderData{std::move(ids)});
    }
    return level;
}

class OrderFactoryTest : public DataTest {
protected:
    OrderFactoryTest() {
        BootData();
        factory_ = &scene().CreateRoot("Orders").AddComponent<OrderFactory>();
        Frames(1);
    }
    // Steps until an order may be taken; returns the game time that took since `since`.
    engine::Micros WaitForOrder(double since) {
        StepUntil([this] { return factory_->CanGetOrder(); });
        return eng().time().gameMicros() - engine::SecondsToMicros(since);
    }

    OrderFactory* factory_ = nullptr;
};

// One request: the id it yields and how long after the previous group ran out it becomes
// available (0: at once).
struct Request {
    int id;
    double waitSeconds;
};
struct SequenceCase {
    const char* name;
    std::vector<std::vector<std::int32_t>> groups;
    float levelInterval;
    int intervalPlus;  // the help record's orderIntervalPlus
    std::vector<Request> requests;
};

// googletest finds this overload when it prints the parameter; without it a failing case would
// show up as raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.name;
}

class OrderSequenceTest : public OrderFactoryTest,
                          public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(OrderSequenceTest, HandsOutGroupsBackToBackAndWaitsTheIntervalBetweenThem) {
    const SequenceCase& c = GetParam();
    HelperData help;
    help.orderIntervalPlus = c.intervalPlus;
    factory_->Prepare(MakeLevel(c.groups, c.levelInterval), &help);
    EXPECT_FALSE(factory_->CanGetOrder()) << "no game time has passed yet";
    Frames(1);
    double groupDoneAt = factory_->timeStamp();
    for (const Request& request : c.requests) {
        if (request.waitSeconds > 0) {
            EXPECT_FALSE(factory_->CanGetOrder()) << "order " << request.id << " came early";
            const engine::Micros waited = WaitForOrder(groupDoneAt);
            const engine::Micros due = engine::SecondsToMicros(request.waitSeconds);
            // One frame of tolerance on both sides: for 5 s the order must take more than 4983333
            // and at most 5016667 microseconds.
            EXPECT_GT(waited, due - kFrameMicros) << "order " << request.id;
            EXPECT_LE(waited, due + kFrameMicros) << "order " << request.id;
        }
        ASSERT_TRUE(factory_->CanGetOrder()) << "order " << request.id;
        EXPECT_EQ(factory_->GetOrderData(), request.id);
        // Overwritten after each order, so when the next group's wait is measured it holds the
        // stamp of the previous group's last order.
        groupDoneAt = factory_->timeStamp();
    }
}

// In TwoGroups 10 and 11 come together, 12 follows 5 s after 11, and the round starts again 5 s
// after 12. The help case waits 4 + 3 = 7 s. The empty group adds no wait of its own, so 5 comes
// after 1.5 s and not 3.
INSTANTIATE_TEST_SUITE_P(
    Levels, OrderSequenceTest,
    ::testing::Values(
        SequenceCase{"TwoGroups",
                     {{10, 11}, {12}},
                     5,
                     0,
                     {{10, 0}, {11, 0}, {12, 5}, {10, 5}, {11, 0}, {12, 5}}},
        SequenceCase{"HelpStretchesTheInterval", {{7}, {8}}, 4, 3, {{7, 0}, {8, 7}, {7, 7}}},
        SequenceCase{"OneGroupWraps", {{1, 2, 3}}, 2, 0, {{1, 0}, {2, 0}, {3, 0}, {1, 2}}},
        SequenceCase{"EmptyGroupIsPassedOver", {{4}, {}, {5}}, 1.5f, 0, {{4, 0}, {5, 1.5}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST_F(OrderFactoryTest, GameStartReadsTheCurrentLevelAndTheLosingStreakHelp) {
    levels().currentLevel = std::make_shared<LevelData>(MakeLevel({{10, 11}, {12}}, 4));
    record().lostCount = 3;  // the fixture's help table adds 3 s at this streak
    MessageManager::instance(eng())->SendMessage(Message::GameStart({}));
    // The count runs over both groups: 10, 11 and 12. Below, the level's 4 s and the help's 3 s
    // make 7.
    EXPECT_EQ(factory_->orderCount, 3);
    EXPECT_DOUBLE_EQ(factory_->orderInterval(), 7.0);

    // A second start (or a repeated message) assigns the count again instead of adding to it.
    MessageManager::instance(eng())->SendMessage(Message::GameStart({}));
    EXPECT_EQ(factory_->orderCount, 3);
    Frames(1);
    std::vector<int> ids;
    // Stops at two orders, as 12 opens the next group and would have to wait out the interval.
    for (int i = 0; i < 2; ++i) {
        ids.push_back(factory_->GetOrderData());
    }
    EXPECT_EQ(ids, (std::vector<int>{10, 11}));
}

TEST_F(OrderFactoryTest, HandingOutAnOrderChangesTheStateHash) {
    factory_->Prepare(MakeLevel({{10, 11}}, 2), nullptr);
    Frames(1);
    const auto part = [this] {
        return engine::ComputeStateHash(eng()).part(engine::StatePart::Components);
    };
    const std::uint64_t before = part();
    // Two hashes with no change between them must agree; otherwise the difference below would
    // prove nothing about the order.
    EXPECT_EQ(part(), before);
    factory_->GetOrderData();
    EXPECT_NE(part(), before) << "the next order index decides play";
}

TEST_F(OrderFactoryTest, DisabledFactoryIgnoresGameStart) {
    levels().currentLevel = std::make_shared<LevelData>(MakeLevel({{10}}, 1));
    // Switched off before the message is sent, so the count is still 0 afterwards and asking for
    // an order yields -1, meaning none.
    factory_->gameObject().SetActive(false);
    MessageManager::instance(eng())->SendMessage(Message::GameStart({}));
    EXPECT_EQ(factory_->orderCount, 0);
    EXPECT_EQ(factory_->GetOrderData(), -1);
}

TEST_F(OrderFactoryTest, LevelWithoutOrderIdsIsLoggedAndYieldsNone) {
    for (const auto& groups : {std::vector<std::vector<std::int32_t>>{},
                               std::vector<std::vector<std::int32_t>>{{}, {}}}) {
        // Each shape of emptiness, no groups and two empty ones, gets its own capture, so the
        // error logged in the first pass cannot satisfy the second.
        engine::ScopedLogCapture log(engine::LogLevel::Error);
        factory_->Prepare(MakeLevel(groups, 2), nullptr);
        EXPECT_TRUE(log.Contains("level 1_9 lists no order ids")) << groups.size() << " groups";
        Frames(1);
        EXPECT_EQ(factory_->GetOrderData(), -1);
        EXPECT_EQ(factory_->orderIndex, -1);
    }
}

}  // namespace
}  // namespace velmora::testing
