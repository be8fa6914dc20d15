#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Where the remote configuration stands in this process.
enum class RemoteFetchStatus {
    Unavailable,  // no backend: every look-up falls back to the shipped documents
    Pending,      // a fetch is running
    Completed,    // fetched and activated: remote values may be used
    Failed,       // the fetch failed: shipped documents only
};

// Remote configuration: string values by key, fetched once at start-up.
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    // True once the first fetch has completed and its values are active.
    virtual bool IsFetched() const = 0;
    // A test configuration is never used for game content.
    virtual bool IsTestMode() const = 0;
    virtual RemoteFetchStatus fetchStatus() const = 0;
    // The remote value of `key`; none when the configuration has no such key.
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    // Every key the active configuration holds, in a stable order.
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace velmora
