#pragma once

#include <functional>
#include <string>
#include <utility>

#include "online/i_ad_service.hpp"

namespace velmora::testing {

// An advert network whose readiness the test sets and whose rewarded advert ends when the test
// says so (its answer arrives on a later call than the Show, as a real network's does); a
// full-screen advert is never ready. FakeAdService is the one to use where the answer should
// come on the next frame by itself.
class ScriptedAds : public IAdService {
public:
    bool ready = true;
    int shown = 0;
    std::function<void(AdResult)> pending;

    bool IsRewardedReady(const std::string&) const override { return ready; }
    void ShowRewarded(const std::string&, std::function<void(AdResult)> done) override {
        ++shown;
        pending = std::move(done);
    }
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&, std::function<void(AdResult)> done) override {
        done(AdResult::Failed);
    }
    bool isShowing() const override { return static_cast<bool>(pending); }
    // Ends the advert on screen with `result`.
    void Finish(AdResult result) {
        auto done = std::move(pending);
        pending = nullptr;
        done(result);
    }
};

}  // namespace velmora::testing
