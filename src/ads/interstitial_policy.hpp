#pragma once

#include <array>
#include <functional>

#include "data/ads_full_condition.hpp"
#include "engine/engine_system.hpp"

namespace engine {
class Engine;
}

namespace velmora {

// The moments at which the game may put a full-screen advert in front of the player.
enum class InterstitialMoment { Pause = 0, Win = 1, Fail = 2, GiveUp = 3 };

const char* ToString(InterstitialMoment moment);

// When a full-screen advert may interrupt play. Each moment counts its occurrences; once a
// moment has passed its class's threshold (and the cooldown since the last advert has run out)
// the next one shows an advert and every count starts again. Never for a player in the top class
// or one who ever bought a pack, never before the class's first level, never over another advert.
// The counts and the cooldown start afresh with each run of the game (an engine system), as the
// player expects an advert after so many wins of this session, not of last week's.
class InterstitialPolicy : public engine::EngineSystem {
public:
    // The player class from which on no interstitial shows.
    static constexpr int kMaxClassWithAdverts = 2;
    // The persistent setting that holds what the player has spent on packs (any spend: no adverts).
    static constexpr const char* kTotalSpentSetting = "total_spended";
    // The advert placement an interstitial of each moment reports.
    static constexpr std::array<const char*, 4> kPlacements{
        "interstitialPause", "interstitialWin", "interstitialFail", "interstitialGiveUp"};
    // Game seconds of the last advert at start-up: far enough back that no cooldown holds the
    // first one.
    static constexpr double kNeverSeconds = -1000;

    explicit InterstitialPolicy(engine::Engine& engine) : engine_(engine) {}

    // Counts `moment` and shows an interstitial when the rules allow it. `closed` runs once the
    // screen is the player's again: on a later frame when an advert was asked for (however it
    // ended), at once when none was. Returns whether an advert was asked for.
    bool OnMoment(InterstitialMoment moment, std::function<void()> closed = {});

    // A rewarded advert was just shown: the cooldown runs from now as after an interstitial.
    void NoteRewardedShown();

    // An interstitial asked for here has not yet answered.
    bool isShowing() const { return showing_; }
    // The occurrences counted towards `moment`'s threshold since the last advert.
    int count(InterstitialMoment moment) const { return counts_[static_cast<std::size_t>(moment)]; }
    // Game seconds of the last advert (interstitial or rewarded).
    double lastAdvertSeconds() const { return lastAdvert_; }
    // The conditions of the player's class (the defaults when the table has none for it).
    AdsFullCondition Condition() const;
    // Whether this player may see interstitials at all, now: the class, a purchase, the level
    // reached.
    bool PlayerMaySee() const;

private:
    static int Threshold(const AdsFullCondition& condition, InterstitialMoment moment);

    engine::Engine& engine_;
    std::array<int, 4> counts_{};
    double lastAdvert_ = kNeverSeconds;  // game seconds
    bool showing_ = false;
};

}  // namespace velmora
