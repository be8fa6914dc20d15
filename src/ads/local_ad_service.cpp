/*
 * Answers advert requests with the game's own cards. Rewarded and interstitial requests both go
 * through Show and differ only in the kind of card; the placement is ignored. While card_ still
 * resolves to a card, ready() is false and a further request is answered with Failed. shown_
 * counts the cards opened and thereby picks the hotel the next one promotes.
 */
#include "ads/local_ad_service.hpp"

#include <utility>

#include "data/hotel_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/ui/sprite_catalog.hpp"

namespace velmora {

namespace {

// Used when the catalogue has no picture for a hotel.
constexpr const char* kFallbackPicture = "bg_hotel_floor";

}  // namespace

const char* ToString(AdsMode mode) {
    switch (mode) {
        case AdsMode::Local:
            return "local";
        case AdsMode::None:
            return "none";
    }
    return "local";
}

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    // Matching is exact and case-sensitive. "ready" is only an input alias: ToString gives "local"
    // for the same mode.
    if (text == "local" || text == "ready") {
        return AdsMode::Local;
    }
    if (text == "none") {
        return AdsMode::None;
    }
    return std::nullopt;
}

LocalAdService::LocalAdService(engine::Engine& engine, AdsMode mode)
    : engine_(engine), mode_(mode) {}

bool LocalAdService::IsRewardedReady(const std::string&) const {
    return ready();
}

bool LocalAdService::IsInterstitialReady(const std::string&) const {
    return ready();
}

void LocalAdService::ShowRewarded(const std::string&, std::function<void(AdResult)> done) {
    Show(AdCard::Kind::Rewarded, std::move(done));
}

void LocalAdService::ShowInterstitial(const std::string&, std::function<void(AdResult)> done) {
    Show(AdCard::Kind::Interstitial, std::move(done));
}

void LocalAdService::Show(AdCard::Kind kind, std::function<void(AdResult)> done) {
    if (!ready()) {
        // Never inside the call: the caller hears on the next frame, as it would from a network.
        if (done) {
            engine_.Post([done = std::move(done)] { done(AdResult::Failed); });
        }
        return;
    }
    // The promotion is chosen before shown_ goes up, so the first card shows the hotel at index 0.
    AdCard& card = AdCard::Open(engine_, kind, NextPromotion(), std::move(done));
    card_ = engine::Ref<AdCard>(card);
    ++shown_;
}

AdCard::Promotion LocalAdService::NextPromotion() const {
    AdCard::Promotion promotion;
    const HotelDataController* catalogue = HotelDataController::Instance(engine_);
    if (catalogue && !catalogue->hotelsData.empty()) {
        const auto& hotels = catalogue->hotelsData;
        // With three hotels, counts 0, 1, 2, 3 pick indexes 0, 1, 2, 0. The emptiness check above
        // keeps the modulo from dividing by zero. Asking for the promotion doesn't advance the
        // count, so repeated calls give the same hotel until a card opens.
        const HotelData& hotel = hotels[static_cast<std::size_t>(shown_) % hotels.size()];
        promotion.hotelName = hotel.hotelName;
        const std::string picture = "ad_hotel_" + std::to_string(hotel.id);
        // A hotel with id 4 looks for the sprite "ad_hotel_4". If it isn't found, the picture
        // stays empty and the fallback below fills it, as it does when there are no hotels.
        if (engine_.system<engine::SpriteCatalog>().Find(picture)) {
            promotion.picture = picture;
        }
    } else {
        promotion.hotelName =
            engine_.system<engine::Localization>().Get("ad_hotels", "Velmora Hotels");
    }
    if (promotion.picture.empty()) {
        promotion.picture = kFallbackPicture;
    }
    return promotion;
}

}  // namespace velmora
