#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// Names the analytics backend defines for every game.
namespace analytics {
inline constexpr const char* kEventTutorialBegin = "tutorial_begin";
inline constexpr const char* kEventEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr const char* kEventSpendVirtualCurrency = "spend_virtual_currency";
inline constexpr const char* kParameterLevelName = "level_name";
inline constexpr const char* kParameterVirtualCurrencyName = "virtual_currency_name";
inline constexpr const char* kParameterValue = "value";
inline constexpr const char* kParameterItemName = "item_name";
}  // namespace analytics

// Player-behaviour reporting: named events with typed parameters, and user properties.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    void LogEvent(const std::string& name) { LogEvent(name, {}); }
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // The backend's standard event for a player starting the tutorial.
    void LogTutorialBegin() { LogEvent(analytics::kEventTutorialBegin); }
};

}  // namespace velmora
