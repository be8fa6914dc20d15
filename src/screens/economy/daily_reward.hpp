#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "screens/economy/pack.hpp"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

// One day of the daily reward's week: its bundle in up to as many slots as the cell has (gems,
// coins, unlimited minutes, then boosts), a tick once claimed, the highlight on the day to claim.
class DailyRewardElement : public engine::Component {
public:
    // Fills the cell for day `index` (0..6) of `bundle`, with `progress` the day to claim next.
    void Init(int index, const Pack& bundle, int progress);

    int index() const { return index_; }
    bool ticked() const;
    bool highlighted() const;
    // The amounts shown in the filled slots, in order ("x300", "30m").
    std::vector<std::string> ShownContents() const;

private:
    int index_ = 0;
};

// The daily reward: once a local calendar day, after the tenth level of the first hotel, a week
// of seven bundles offered in turn. The progress lives in the settings ("reward_progress", the
// day to claim next, 0..6, and "last_reward_day", the local day of the year of the last claim,
// -1 before the first). Only the day of the year is compared, so a claim on 31 December does not
// hold back the one on 1 January; a missed day never sets the week back. A wall clock set back
// to before the last claim's date offers nothing, so moving the clock never pays twice.
class DailyRewardController : public engine::Component {
public:
    static constexpr const char* kObjectName = "DailyReward";
    static constexpr const char* kLayout = "Scenes/Lobby/DailyReward";
    static constexpr const char* kDocument = "daily_rewards";
    static constexpr const char* kProgressKey = "reward_progress";
    static constexpr const char* kLastDayKey = "last_reward_day";
    // The local date of the last claim as yyyymmdd: a wall clock set back before it pays nothing
    // until it has passed that date again.
    static constexpr const char* kLastDateKey = "last_reward_date";
    static constexpr int kDays = 7;
    static constexpr double kCloseSeconds = 0.25;  // real time from "Disappear" to the bundle
    std::string openClip = "popup_open";

    // Whether the lobby should offer the daily reward now.
    static bool ShouldOpenDailyReward(engine::Engine& engine);
    // Queues the daily panel as a pop-up (it shows when its turn comes) and returns it.
    static DailyRewardController& Spawn(engine::Engine& engine);
    // The seven bundles of the shipped document; empty (and logged) when it is missing or bad.
    static std::vector<Pack> LoadBundles(engine::Engine& engine);
    // The local day of the year now (1..366).
    static int Today(engine::Engine& engine);
    // The local date now as yyyymmdd.
    static int TodayKey(engine::Engine& engine);

    void OnClickClaim();

    // What the panel shows, for tests and reports.
    const std::array<engine::Ref<DailyRewardElement>, kDays>& elements() const { return elements_; }
    bool claimed() const { return claimed_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine ClaimThenReward(Pack bundle);
    void Fill();

    std::array<engine::Ref<DailyRewardElement>, kDays> elements_;
    bool shown_ = false;
    bool claimed_ = false;
};

}  // namespace velmora
