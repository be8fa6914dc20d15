#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/customer_data.hpp"
#include "data/order_data.hpp"

namespace velmora {

// One level of a hotel.
struct LevelData {
    std::int32_t chapter = 0;  // hotel id
    std::int32_t id = 0;       // level number within the hotel, from 1
    std::int32_t difficulty = 0;
    std::int32_t limitTime = 0;    // seconds
    std::int32_t objectiveId = 0;  // 0 coins, 1 likes, 2 happy guests, 3 guests served
    std::int32_t objective = 0;    // target value
    std::int32_t maxQueueCount = 4;
    std::string suffix;                    // appended to the hotel's sceneName
    std::vector<std::int32_t> conditions;  // 0, 1, 2
    std::vector<CustomerData> customers;
    float orderInterval = 0;  // minimum seconds between two orders handed out
    std::vector<OrderData> orders;
};

}  // namespace velmora
