#pragma once

#include <functional>
#include <string>

namespace velmora {

// How an advert ended: watched to the end (the only outcome that earns a reward), closed early by
// the player, or not shown at all (nothing to show, the network, the player left the app).
enum class AdResult { Rewarded, Closed, Failed };

// The advert network. Placements name where in the game an advert is offered ("SecondChance",
// "BoostBuy", ...) so that the network can report and cap them separately. Offers are shown only
// while Is...Ready says so.
class IAdService {
public:
    virtual ~IAdService() = default;
    virtual bool IsRewardedReady(const std::string& placement) const = 0;
    // Shows a rewarded advert; `done` runs exactly once, on the main thread at the start of a
    // later frame, with Rewarded (watched to the end), Closed (closed early) or Failed.
    virtual void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) = 0;
    virtual bool IsInterstitialReady(const std::string& placement) const = 0;
    // Shows an interstitial (no reward); `done` runs as for ShowRewarded, with Closed once the
    // advert is gone or Failed when none could be shown.
    virtual void ShowInterstitial(const std::string& placement,
                                  std::function<void(AdResult)> done) = 0;
    // An advert covers the game right now.
    virtual bool isShowing() const = 0;
};

}  // namespace velmora
