#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/i_remote_config_service.hpp"

namespace velmora {

// The remote configuration while no backend is present: unavailable and empty, so every look-up
// yields the shipped document. Tests fill it with values and mark it fetched.
class LocalRemoteConfig : public IRemoteConfigService {
public:
    bool IsFetched() const override { return status_ == RemoteFetchStatus::Completed; }
    bool IsTestMode() const override { return testMode_; }
    RemoteFetchStatus fetchStatus() const override { return status_; }
    std::optional<std::string> GetString(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

    void SetValue(const std::string& key, std::string value) { values_[key] = std::move(value); }
    void SetFetchStatus(RemoteFetchStatus status) { status_ = status; }
    void SetTestMode(bool testMode) { testMode_ = testMode; }

private:
    std::map<std::string, std::string> values_;
    RemoteFetchStatus status_ = RemoteFetchStatus::Unavailable;
    bool testMode_ = false;
};

}  // namespace velmora
