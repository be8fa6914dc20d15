#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine_system.hpp"
#include "online/i_ad_service.hpp"
#include "online/i_analytics_service.hpp"
#include "online/i_cloud_save_uploader.hpp"
#include "online/i_remote_config_service.hpp"

namespace velmora {

// The outside services the game talks to, each behind an interface. Until a real backend is
// installed each one is its local stand-in (LocalRemoteConfig, LocalAnalytics,
// LocalCloudSaveUploader); tests and the boot code replace them with Set...().
class GameServices : public engine::EngineSystem {
public:
    explicit GameServices(engine::Engine& engine);
    ~GameServices() override;

    IRemoteConfigService& remoteConfig() { return *remoteConfig_; }
    const IRemoteConfigService& remoteConfig() const { return *remoteConfig_; }
    IAnalyticsService& analytics() { return *analytics_; }
    ICloudSaveUploader& cloudSave() { return *cloudSave_; }
    // The advert network. Until the game installs its stand-in (at boot) no advert is ever ready.
    IAdService& ads() { return *ads_; }
    const IAdService& ads() const { return *ads_; }

    void SetRemoteConfig(std::unique_ptr<IRemoteConfigService> service);
    void SetAnalytics(std::unique_ptr<IAnalyticsService> service);
    void SetCloudSave(std::unique_ptr<ICloudSaveUploader> service);
    // Installs `service` as the advert network; null installs the stand-in that has no adverts.
    // Returns the installed service.
    IAdService& SetAds(std::unique_ptr<IAdService> service);
    // Whether SetAds installed a service (the boot then leaves it, so tests may install theirs).
    bool adsInstalled() const { return adsInstalled_; }

    // This device is a registered test device (set by the test-device check of the account code).
    bool isTester() const { return isTester_; }
    void SetTester(bool isTester) { isTester_ = isTester; }

    // The remote-configuration look-up rule: the remote value of `key` when it is a non-empty
    // string, the first fetch has completed and the configuration is not in test mode; none
    // otherwise.
    std::optional<std::string> RemoteValue(const std::string& key) const;
    // The remote value of `key` by the rule above, else the text of the shipped document
    // `fallbackAsset` (none when there is no such document).
    std::optional<std::string> Lookup(const std::string& key,
                                      const std::string& fallbackAsset) const;
    // Catalogue look-ups: the shipped fallback of a hotel is "HotelsData/" + key, of boosts the
    // key.
    std::optional<std::string> GetHotelData(const std::string& key) const;
    std::optional<std::string> GetBoostsData(const std::string& key) const;

private:
    engine::Engine& engine_;
    std::unique_ptr<IRemoteConfigService> remoteConfig_;
    std::unique_ptr<IAnalyticsService> analytics_;
    std::unique_ptr<ICloudSaveUploader> cloudSave_;
    std::unique_ptr<IAdService> ads_;
    bool adsInstalled_ = false;
    bool isTester_ = false;
};

}  // namespace velmora
