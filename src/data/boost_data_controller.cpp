/*
 * Loads the boost catalogue on registration and answers queries by scanning it in order. Whether a
 * boost is open is not stored: each query parses the boost's "hotel_level" text and compares it
 * with the latest level from LevelDataController. The unlock message uses the same text, with the
 * hotel's name taken from HotelDataController.
 */
#include "data/boost_data_controller.hpp"

#include <charconv>

#include "data/catalogue_json.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/remote_document.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "online/game_services.hpp"

namespace velmora {

namespace {

constexpr const char* kBoostDocument = "boost_data";

struct UnlockPoint {
    int hotel = 0;
    int level = 0;
    std::string levelText;  // the level number as written
};

// Each number must fill its whole side of the first underscore: "2_13" gives hotel 2 and level 13,
// while "2_13x" and "_5" fail. On failure `out` may already hold a parsed number, so callers must
// not use it.
bool ParseUnlock(const std::string& text, UnlockPoint& out) {
    const auto separator = text.find('_');
    if (separator == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const char* mid = begin + separator;
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, mid, out.hotel);
    auto [p2, e2] = std::from_chars(mid + 1, end, out.level);
    if (e1 != std::errc() || p1 != mid || e2 != std::errc() || p2 != end) {
        return false;
    }
    out.levelText = text.substr(separator + 1);
    return true;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains `what` cannot
    // loop forever.
    for (auto pos = text.find(what); pos != std::string::npos;
         pos = text.find(what, pos + with.size())) {
        text.replace(pos, what.size(), with);
    }
}

}  // namespace

void BoostDataController::OnRegistered() {
    const GameServices& services = engine().system<GameServices>();
    auto shipped = engine().assets().Load(kBoostDocument);
    // The shipped document is required even when a remote one exists, since it is loaded before
    // the remote is considered.
    if (!shipped) {
        throw ContentError(kBoostDocument, "", "the shipped document is missing");
    }
    boosts = ParseRemoteOrShipped(services, kBoostDocument, shipped->text, shipped->path,
                                  CatalogueJson::ParseBoosts);
}

const BoostData* BoostDataController::GetBoostData(int boostType) const {
    for (const BoostData& boost : boosts.boosts) {
        if (static_cast<int>(boost.id) == boostType) {
            return &boost;
        }
    }
    return nullptr;
}

bool BoostDataController::IsBoostUnlocked(int boostType) const {
    const BoostData* boost = GetBoostData(boostType);
    UnlockPoint unlock;
    if (!boost || !ParseUnlock(boost->unlock, unlock)) {
        return false;
    }
    const LevelDataController* levels = LevelDataController::Instance(engine());
    LevelDataController::LevelPtr latest = levels ? levels->GetLatestLevel() : nullptr;
    if (!latest) {
        return false;
    }
    // The hotel decides first. For "2_5", level 1 of hotel 3 is enough, hotel 2 needs level 5 or
    // later, and no level of hotel 1 will do.
    return unlock.hotel < latest->chapter ||
           (unlock.hotel == latest->chapter && latest->id >= unlock.level);
}

std::vector<BoostData> BoostDataController::UnlockedBoosts() const {
    std::vector<BoostData> unlocked;
    for (const BoostData& boost : boosts.boosts) {
        if (IsBoostUnlocked(static_cast<int>(boost.id))) {
            unlocked.push_back(boost);
        }
    }
    return unlocked;
}

std::string BoostDataController::GetBoostUnlockMessage(int boostType) const {
    static const std::string kKey = "boost_unlock_message";
    static const std::string kFallback = "Unlock at Level {0} of {1}.";
    std::string text = kFallback;
    // A function given to SetLocalize wins over the engine's table, and the English text remains
    // when neither is there.
    if (localize_) {
        text = localize_(kKey, kFallback);
    } else if (const auto* table = engine().FindSystem<engine::Localization>()) {
        text = table->Get(kKey, kFallback);
    }
    const BoostData* boost = GetBoostData(boostType);
    UnlockPoint unlock;
    std::string levelText;
    std::string hotelName;
    if (boost) {
        // The level is cut from the raw text, so it is shown even when ParseUnlock or the hotel
        // lookup fails and the name stays empty.
        const auto separator = boost->unlock.find('_');
        if (separator != std::string::npos) {
            levelText = boost->unlock.substr(separator + 1);
        }
        if (ParseUnlock(boost->unlock, unlock)) {
            const HotelDataController* hotels = HotelDataController::Instance(engine());
            if (const HotelData* hotel =
                    hotels ? hotels->GetHotelDataById(unlock.hotel) : nullptr) {
                hotelName = hotel->hotelName;
            }
        }
    }
    // For an unknown boost both values are empty, which still removes the placeholders from the
    // text.
    ReplaceAll(text, "{0}", levelText);
    ReplaceAll(text, "{1}", hotelName);
    return text;
}

}  // namespace velmora
