/*
 * Writes each event as one debug log line and appends it, parameters included, to a list in
 * memory, while user properties go to a map that keeps only the latest value per name.
 */
#include "online/local_analytics.hpp"

#include <sstream>

#include "engine/log/log.hpp"

namespace velmora {

namespace {

// The visit picks the stream operator for the type held, so a double prints with the stream's
// default six significant digits: 0.12345678 becomes 0.123457.
std::string Describe(const AnalyticsValue& value) {
    std::ostringstream out;
    std::visit([&out](const auto& v) { out << v; }, value);
    return out.str();
}

}  // namespace

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& parameters) {
    std::string line = "analytics: " + name;
    for (const auto& parameter : parameters) {
        line += " " + parameter.name + "=" + Describe(parameter.value);
    }
    engine::Log::Debug(line);
    events_.push_back({name, parameters});
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    engine::Log::Debug("analytics: user property ", name, "=", value);
    userProperties_[name] = value;
}

int LocalAnalytics::CountOf(const std::string& name) const {
    int count = 0;
    for (const auto& event : events_) {
        count += event.name == name ? 1 : 0;
    }
    return count;
}

}  // namespace velmora
