#include "ads/interstitial_policy.hpp"

#include <utility>

#include "core/count_ads_full.hpp"
#include "data/level_data_controller.hpp"
#include "data/player_classify_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/settings/settings.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"

namespace velmora {

const char* ToString(InterstitialMoment moment) {
    switch (moment) {
        case InterstitialMoment::Pause:
            return "pause";
        case InterstitialMoment::Win:
            return "win";
        case InterstitialMoment::Fail:
            return "fail";
        case InterstitialMoment::GiveUp:
            return "give-up";
    }
    return "unknown";
}

AdsFullCondition InterstitialPolicy::Condition() const {
    if (const PlayerClassifyController* classify = PlayerClassifyController::Instance(engine_)) {
        if (const AdsFullCondition* condition = classify->GetAdsFullCondition()) {
            return *condition;
        }
    }
    return AdsFullCondition{};
}

bool InterstitialPolicy::PlayerMaySee() const {
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(engine_);
    if (classify && classify->GetPlayerClassifyLevel() > kMaxClassWithAdverts) {
        return false;
    }
    if (engine_.settings().GetFloat(kTotalSpentSetting, 0) > 0) {
        return false;
    }
    const LevelDataController* levels = LevelDataController::Instance(engine_);
    const auto latest = levels ? levels->GetLatestLevel() : nullptr;
    if (!latest) {
        return false;  // no progress known: too early to interrupt anyone
    }
    const AdsFullCondition condition = Condition();
    if (latest->chapter != condition.chapter) {
        return latest->chapter > condition.chapter;
    }
    return latest->id >= condition.level;
}

int InterstitialPolicy::Threshold(const AdsFullCondition& condition, InterstitialMoment moment) {
    switch (moment) {
        case InterstitialMoment::Pause:
            return condition.pauseThreshold;
        case InterstitialMoment::Win:
            return condition.winThreshold;
        case InterstitialMoment::Fail:
            return condition.failThreshold;
        case InterstitialMoment::GiveUp:
            return condition.giveUpThreshold;
    }
    return condition.winThreshold;
}

void InterstitialPolicy::NoteRewardedShown() {
    lastAdvert_ = engine_.time().time();
}

bool InterstitialPolicy::OnMoment(InterstitialMoment moment, std::function<void()> closed) {
    const auto none = [&closed] {
        if (closed) {
            closed();
        }
        return false;
    };
    IAdService& ads = engine_.system<GameServices>().ads();
    // Over another advert (or one of ours still answering) the moment passes uncounted: the
    // player is already watching one.
    if (showing_ || ads.isShowing() || !PlayerMaySee()) {
        return none();
    }
    const AdsFullCondition condition = Condition();
    int& counted = counts_[static_cast<std::size_t>(moment)];
    if (counted < Threshold(condition, moment)) {
        ++counted;
        return none();
    }
    const double now = engine_.time().time();
    if (now - lastAdvert_ <= condition.adsCooldown) {
        return none();  // due, but the last advert was too recent: the count waits at its mark
    }
    // Due and allowed: whether or not an advert is there to show, the cooldown starts again and
    // the attempt is counted; the counts start again only when one really shows.
    lastAdvert_ = now;
    engine::Settings& settings = engine_.settings();
    CountAdsFull::Set(settings, CountAdsFull::Get(settings) + 1);
    const char* placement = kPlacements[static_cast<std::size_t>(moment)];
    if (!ads.IsInterstitialReady(placement)) {
        engine::Log::Info("interstitial due at ", ToString(moment), " but none is ready");
        return none();
    }
    counts_.fill(0);
    showing_ = true;
    ads.ShowInterstitial(placement, [this, closed = std::move(closed)](AdResult) {
        // The policy is an engine system: it outlives every advert the engine delivers.
        showing_ = false;
        if (closed) {
            closed();
        }
    });
    return true;
}

}  // namespace velmora
