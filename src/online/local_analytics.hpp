#pragma once

#include <map>
#include <string>
#include <vector>

#include "online/i_analytics_service.hpp"

namespace velmora {

struct RecordedAnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// Analytics while no backend is present: every event and user property is kept in memory (tests
// read them back) and written to the log at debug level.
class LocalAnalytics : public IAnalyticsService {
public:
    using IAnalyticsService::LogEvent;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    const std::vector<RecordedAnalyticsEvent>& events() const { return events_; }
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    // Number of recorded events named `name`.
    int CountOf(const std::string& name) const;

private:
    std::vector<RecordedAnalyticsEvent> events_;
    std::map<std::string, std::string> userProperties_;
};

}  // namespace velmora
