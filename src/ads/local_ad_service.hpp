#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_card.hpp"
#include "engine/scene/object.hpp"
#include "online/i_ad_service.hpp"

namespace engine {
class Engine;
}

namespace velmora {

// Which adverts the game offers: the local stand-in's cards, or none at all (every advert offer
// then hides). Chosen with `velmora --ads local|none` and by the driver's `ads` command.
enum class AdsMode { Local, None };

const char* ToString(AdsMode mode);
// "local" (also "ready") or "none"; nullopt for anything else.
std::optional<AdsMode> ParseAdsMode(std::string_view text);

// The advert service while no advert network is linked in: every advert is an AdCard promoting
// one of the game's own hotels, in catalogue order and round again, so that a session shows the
// same cards whenever it is played. Ready whenever the mode is Local and no card is showing.
class LocalAdService : public IAdService {
public:
    LocalAdService(engine::Engine& engine, AdsMode mode);

    AdsMode mode() const { return mode_; }
    // A card already showing stays until it is closed.
    void SetMode(AdsMode mode) { mode_ = mode; }

    bool IsRewardedReady(const std::string& placement) const override;
    void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override;
    bool IsInterstitialReady(const std::string& placement) const override;
    void ShowInterstitial(const std::string& placement,
                          std::function<void(AdResult)> done) override;
    bool isShowing() const override { return card_.get() != nullptr; }

    // The card showing now, or null.
    AdCard* card() const { return card_.get(); }
    // Cards opened so far (it picks the next hotel).
    int shownCount() const { return shown_; }
    // What the next card promotes.
    AdCard::Promotion NextPromotion() const;

private:
    bool ready() const { return mode_ == AdsMode::Local && !isShowing(); }
    void Show(AdCard::Kind kind, std::function<void(AdResult)> done);

    engine::Engine& engine_;
    AdsMode mode_;
    engine::Ref<AdCard> card_;
    int shown_ = 0;
};

}  // namespace velmora
