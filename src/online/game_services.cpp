/*
 * Owns one implementation of each outside service and answers text look-ups through them. The
 * constructor installs local ones and the setters never leave a null behind, so the accessors can
 * dereference without a check. Look-ups try the remote configuration first and then a shipped
 * asset.
 */
#include "online/game_services.hpp"

#include "engine/engine.hpp"
#include "online/local_analytics.hpp"
#include "online/local_cloud_save_uploader.hpp"
#include "online/local_remote_config.hpp"

namespace velmora {

namespace {

// No advert network: nothing is ever ready, and a show asked for anyway fails on the next frame
// (never inside the call, so callers see one order of events whatever the service).
class NoAdService : public IAdService {
public:
    explicit NoAdService(engine::Engine& engine) : engine_(engine) {}

    bool IsRewardedReady(const std::string&) const override { return false; }
    void ShowRewarded(const std::string&, std::function<void(AdResult)> done) override {
        Fail(std::move(done));
    }
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&, std::function<void(AdResult)> done) override {
        Fail(std::move(done));
    }
    bool isShowing() const override { return false; }

private:
    void Fail(std::function<void(AdResult)> done) {
        if (done) {
            // The callback moves into the posted task, which owns it until it runs. An empty one
            // posts nothing, since calling an empty std::function throws.
            engine_.Post([done = std::move(done)] { done(AdResult::Failed); });
        }
    }

    engine::Engine& engine_;
};

}  // namespace

GameServices::GameServices(engine::Engine& engine)
    : engine_(engine),
      remoteConfig_(std::make_unique<LocalRemoteConfig>()),
      analytics_(std::make_unique<LocalAnalytics>()),
      cloudSave_(std::make_unique<LocalCloudSaveUploader>()),
      ads_(std::make_unique<NoAdService>(engine)) {}

GameServices::~GameServices() = default;

// Null is ignored and the current service stays. A replacement destroys the old service, so a
// reference taken earlier from remoteConfig() must not be used afterwards; the same holds for the
// other setters.
void GameServices::SetRemoteConfig(std::unique_ptr<IRemoteConfigService> service) {
    if (service) {
        remoteConfig_ = std::move(service);
    }
}

void GameServices::SetAnalytics(std::unique_ptr<IAnalyticsService> service) {
    if (service) {
        analytics_ = std::move(service);
    }
}

void GameServices::SetCloudSave(std::unique_ptr<ICloudSaveUploader> service) {
    if (service) {
        cloudSave_ = std::move(service);
    }
}

IAdService& GameServices::SetAds(std::unique_ptr<IAdService> service) {
    // Read before the next line moves the pointer out. Passing null sets the flag back to false
    // even if a service had been installed before.
    adsInstalled_ = service != nullptr;
    ads_ = service ? std::move(service) : std::make_unique<NoAdService>(engine_);
    return *ads_;
}

std::optional<std::string> GameServices::RemoteValue(const std::string& key) const {
    if (!remoteConfig_->IsFetched() || remoteConfig_->IsTestMode()) {
        return std::nullopt;
    }
    auto value = remoteConfig_->GetString(key);
    // An empty remote value counts as absent, so Lookup goes on to the shipped text instead of
    // returning nothing useful.
    if (!value || value->empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> GameServices::Lookup(const std::string& key,
                                                const std::string& fallbackAsset) const {
    if (auto remote = RemoteValue(key)) {
        return remote;
    }
    // The shipped text is not tested for emptiness, unlike the remote one.
    if (auto shipped = engine_.assets().Load(fallbackAsset)) {
        return std::move(shipped->text);
    }
    return std::nullopt;
}

// The prefix applies to the asset only: key "a" is asked for remotely as "a" and loaded as
// "HotelsData/a".
std::optional<std::string> GameServices::GetHotelData(const std::string& key) const {
    return Lookup(key, "HotelsData/" + key);
}

std::optional<std::string> GameServices::GetBoostsData(const std::string& key) const {
    return Lookup(key, key);
}

}  // namespace velmora
