/*
 * Serves look-ups from a map in memory without consulting the fetch status, so a value can be read
 * before the status says Completed.
 */
#include "online/local_remote_config.hpp"

namespace velmora {

std::optional<std::string> LocalRemoteConfig::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// The map iterates in ascending key order, which keeps the result stable.
std::vector<std::string> LocalRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace velmora
