#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "online/i_ad_service.hpp"

namespace velmora::testing {

// A recording advert service whose readiness and outcome the test sets. Install it after the game
// has booted, or before (the boot then keeps it):
//   auto& ads = static_cast<FakeAdService&>(services.SetAds(std::make_unique<FakeAdService>(eng)));
// A show is answered with `outcome` at the start of the next frame, as a network answers; with
// `holdResult` set it waits until Finish(). Shows asked for while not ready fail the same way.
class FakeAdService : public IAdService {
public:
    explicit FakeAdService(engine::Engine& engine) : engine_(engine) {}

    bool rewardedReady = true;
    bool interstitialReady = true;
    AdResult outcome = AdResult::Rewarded;
    bool holdResult = false;

    std::vector<std::string> rewardedShows;  // placements, in order
    std::vector<std::string> interstitialShows;

    bool IsRewardedReady(const std::string&) const override { return rewardedReady && !showing_; }
    void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override {
        rewardedShows.push_back(placement);
        Show(rewardedReady, std::move(done));
    }
    bool IsInterstitialReady(const std::string&) const override {
        return interstitialReady && !showing_;
    }
    void ShowInterstitial(const std::string& placement,
                          std::function<void(AdResult)> done) override {
        interstitialShows.push_back(placement);
        Show(interstitialReady, std::move(done));
    }
    bool isShowing() const override { return showing_; }

    // Ends a held advert with `result` (delivered at the start of the next frame).
    void Finish(AdResult result) {
        if (showing_) {
            Deliver(result);
        }
    }

private:
    void Show(bool ready, std::function<void(AdResult)> done) {
        if (!ready || showing_) {
            Post(std::move(done), AdResult::Failed, false);
            return;
        }
        showing_ = true;
        pending_ = std::move(done);
        if (!holdResult) {
            Deliver(outcome);
        }
    }
    void Deliver(AdResult result) {
        Post(std::move(pending_), result, true);
        pending_ = nullptr;
    }
    void Post(std::function<void(AdResult)> done, AdResult result, bool endsShow) {
        engine_.Post([this, done = std::move(done), result, endsShow] {
            if (endsShow) {
                showing_ = false;
            }
            if (done) {
                done(result);
            }
        });
    }

    engine::Engine& engine_;
    bool showing_ = false;
    std::function<void(AdResult)> pending_;
};

}  // namespace velmora::testing
