/*
 * Runs the two screens that end a level, the win tally and the lose card, from their opening to
 * the load of the next scene. A win is written to the save first, then its tally counts up and the
 * total goes to LevelDataController; a finished rewarded advert replays the tally at double.
 * Leaving goes through a guard against repeated presses and then a coroutine, which plays the
 * closing clip, waits for the interstitial to close and loads the scene. The flags leaving_,
 * adShowing_ and interstitialAsked_ keep presses, adverts and the exit from overlapping, and
 * OnEnable resets them for a new showing.
 */
#include "screens/level/level_result_screens.hpp"

#include <algorithm>
#include <cmath>

#include "ads/interstitial_policy.hpp"
#include "core/scene_controller.hpp"
#include "core/scene_loader.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/level/violate_panel_state.hpp"

namespace velmora {

namespace {

// The rates are 64-bit so that products with the level's counters are formed in 64 bits and
// narrowed only after a clamp.
constexpr std::int64_t kCoinsPerLike = 2;
constexpr std::int64_t kCoinsPerGuest = 5;  // a happy guest, a served guest
// Indexed by LevelData::objectiveId, so the order is fixed; the lose screen maps an id outside
// 0..3 to entry 0.
constexpr std::array<const char*, 4> kObjectiveSprites{"icon_coin", "icon_like", "icon_happy",
                                                       "icon_served"};
// Indexed by condition id, both for the rows of the win screen and for the broken condition of the
// lose screen.
constexpr std::array<const char*, 3> kConditionIcons{"guest_angry", "trash_bin",
                                                     "clock_phase_angry"};
constexpr double kSlideDelaySeconds = 0.15;
constexpr double kSlideSeconds = 0.25;

// Last step of both screens' way to the lobby. With no scene controller it just logs: the screen
// stays closed with leaving_ still set, so another press does not try again.
void GoToMenu(engine::Engine& engine) {
    if (SceneController* scenes = SceneController::Instance(engine)) {
        // The level end and the win screen have saved already.
        scenes->LoadScene(SceneLoader::kLobbyScene, false);
    } else {
        engine::Log::Warn("result screen: no scene controller to go back to the menu");
    }
}

// An object without an Animator is skipped silently. The leave routines wait a fixed time, not for
// the end of the clip, so they go on either way.
void PlayClip(engine::GameObject& object, const char* clip) {
    if (auto* animator = object.GetComponent<engine::Animator>()) {
        animator->Play(clip);
    }
}

// Win and lose send the event the quit screen sends too, told apart by the value parameter; a null
// loop gives an empty level name.
void TrackLevel(engine::Engine& engine, const GameController* loop, const char* value) {
    engine.system<GameServices>().analytics().LogEvent(
        "track_level", {{"value", std::string(value)},
                        {"number", std::int64_t{0}},
                        {analytics::kParameterLevelName, loop ? loop->LevelName() : ""}});
}

// A null level counts as having no conditions, so callers may pass one unchecked.
bool HasCondition(const LevelData* level, int id) {
    return level && std::find(level->conditions.begin(), level->conditions.end(), id) !=
                        level->conditions.end();
}

// Hides the children and not the row itself, because the row carries the star picture that must
// stay visible for a condition the level lacks.
void ShowChildren(engine::GameObject& row, bool shown) {
    for (std::size_t i = 0; i < row.childCount(); ++i) {
        row.child(i).SetActive(shown);
    }
}

std::int32_t Rounded(float value) {
    return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace

std::int32_t LevelReward(const GameController& controller, int multiply) {
    // Example: 100 coins, 10 likes, 4 happy and 6 served guests and 2 conditions give 100 + 20 +
    // 50 + 100 = 270, and 540 with multiply 2.
    const std::int64_t reward =
        std::int64_t{multiply} *
        (std::int64_t{controller.coinGain} + kCoinsPerLike * controller.likeGain +
         kCoinsPerGuest * (std::int64_t{controller.happyGain} + controller.servedGain) +
         std::int64_t{WinState::kConditionBonusMultiplier} * controller.TotalConditions());
    // The clamp comes before the narrowing cast; the other way round, a sum too big for 32 bits
    // could turn negative and be clamped to 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(reward, 0, GameData::kMaxCount));
}

// WinState

void WinState::Awake() {
    OnClick("Window/WinContinueButton", &WinState::ClickContinue);
    // Bound only when present, as the layout may leave this button out; OnEnable makes the same
    // check before it offers the advert.
    if (gameObject().FindChild("Window/X2RewardButton")) {
        OnClick("Window/X2RewardButton", &WinState::ClickAd);
    }
}

// Clears what an earlier showing left behind, fills in the labels, then records the win and starts
// the tally. timeStamp_ is deliberately not among the resets here, so the one-second press guard
// carries over from one showing to the next.
void WinState::OnEnable() {
    totalCoin_ = likeToCoin_ = happyToCoin_ = servedToCoin_ = 0;
    conditionShown_.fill(0);
    reward_ = 0;
    doubled_ = false;
    adShowing_ = false;
    leaving_ = false;
    interstitialAsked_ = false;
    SetText("Window/Title", Localized("win_title", "Well done!"));
    SetText("Window/WinContinueButton/Label", Localized("continue", "Continue"));
    SetText("Window/Likes/Label", Localized("likes", "Likes"));
    SetText("Window/Happy/Label", Localized("happy_guests", "Happy guests"));
    SetText("Window/Served/Label", Localized("served_guests", "Guests served"));
    ShowCount("Window/TotalCoin", 0);
    ShowCount("Window/Likes/Gain", 0);
    ShowCount("Window/Happy/Gain", 0);
    ShowCount("Window/Served/Gain", 0);

    // Null when there is no loop or the loop has no level; the labels and rows below cope with
    // that, and the check after them ends the method.
    GameController* loop = controller();
    const LevelData* level = loop && loop->currentLevel ? loop->currentLevel.get() : nullptr;
    SetText("Window/LevelText", level ? Localized("level", "Level") + " " +
                                            std::to_string(level->id) + " " +
                                            Localized("completed", "Completed")
                                      : "");
    // Puts each row in its empty state: off star, blank number. For a valid level InitiatePanel
    // swaps in the earned stars within this same call, while the number stays blank until its
    // tween first reports a value.
    for (int k = 0; k < kConditions; ++k) {
        engine::GameObject* row =
            gameObject().FindChild("Window/Conditions/Condition_" + std::to_string(k));
        if (!row) {
            continue;
        }
        ShowChildren(*row, HasCondition(level, k));
        if (engine::GameObject* icon = row->FindChild("Icon")) {
            if (auto* image = icon->GetComponent<engine::Image>()) {
                image->sprite = kConditionIcons[static_cast<std::size_t>(k)];
            }
        }
        SetText("Window/Conditions/Condition_" + std::to_string(k) + "/Number", "");
        if (auto* image = row->GetComponent<engine::Image>()) {
            image->sprite = kConditionOffSprites[static_cast<std::size_t>(k)];
        }
    }
    if (!loop || !level) {
        engine::Log::Error("the win screen found no level to show");
        // Counts the interstitial as asked, so that leaving through Continue requests none for a
        // win that was not shown.
        interstitialAsked_ = true;
        return;
    }
    RecordWin(*level);
    InitiatePanel(1);

    GameServices& services = engine().system<GameServices>();
    engine::GameObject* x2 = gameObject().FindChild("Window/X2RewardButton");
    // Readiness decides the layout once, at opening; ClickAd asks again, because an advert ready
    // now may be gone by the time of the press.
    const bool offer = x2 && services.ads().IsRewardedReady(kAdsName);
    if (offer) {
        services.analytics().LogEvent("ad_show_opportunity", {{"source", std::string(kAdsName)}});
        SetX2Interactable(true);
        SetText("Window/X2RewardButton/Label", Localized("x2_reward", "x2 Coins"));
    }
    if (x2) {
        x2->SetActive(offer);
    }
    // Without an offer Continue moves to the middle right away; with one it keeps its place until
    // EarnReward has removed the advert button.
    if (!offer) {
        SlideContinue();
    }
    PlayClip(gameObject(), "Appear");
    TrackLevel(engine(), loop, "win");
    StartRoutine(AskInterstitial());
}

// Runs beside the leave routines, and interstitialAsked_ settles who asks. If Continue is pressed
// as the screen opens, the leave routine asks after 0.15 s and this one, at 0.25 s, finds the flag
// set and does nothing.
engine::Routine WinState::AskInterstitial() {
    co_await engine::wait::RealSeconds(kInterstitialDelaySeconds);
    EnsureInterstitialAsked();
}

void WinState::EnsureInterstitialAsked() {
    // A player leaving before the advert's turn still counts the win; the menu then waits.
    if (!interstitialAsked_) {
        interstitialAsked_ = true;
        RequestInterstitial(InterstitialMoment::Win);
    }
}

void WinState::OnDisable() {
    engine().system<engine::Tweens>().KillTweensOf(*this);
    // Makes OnAdFinished drop an answer that arrives after the screen was hidden, so no reward
    // routine is started then.
    adShowing_ = false;
}

// OnEnable calls this after it has found the loop and its level, which is why controller() is
// dereferenced without a check.
void WinState::RecordWin(const LevelData& level) {
    // The win is kept in the save now; the coins come with the lobby's arrival, which reads the
    // level just passed and its reward.
    if (LevelDataController* levels = LevelDataController::Instance(engine())) {
        // Set before the save is looked up, so the lobby still learns which level was passed when
        // there is no save to write.
        levels->latestPassLevel = controller()->currentLevel;
    }
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        engine::Log::Error("the win screen has no save to record the win in");
        return;
    }
    if (LevelState* state = data->GetLevelById(level.chapter, level.id)) {
        // 1 marks the level as passed; GrantTutorialReward writes the same value. Setting it again
        // for a replayed level changes nothing.
        state->level = 1;
    } else {
        engine::Log::Error("the save has no entry for level ", level.chapter, "_", level.id);
    }
    data->SaveData();
}

void WinState::ShowCount(const std::string& path, std::int32_t value) const {
    SetText(path, std::to_string(value));
}

// Called with 1 at opening and with 2 after a rewarded advert. The second call replaces the first
// result and does not add to it: 10 likes count from 0 to 20, then on from 20 to 40.
void WinState::InitiatePanel(int multiply) {
    GameController* loop = controller();
    if (!loop) {
        return;
    }
    const LevelData* level = loop->currentLevel.get();
    reward_ = LevelReward(*loop, multiply);
    // Each row is clamped on its own, apart from the total, so near the cap the rows need not add
    // up to the reward shown.
    const auto clampTo = [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, GameData::kMaxCount));
    };
    const std::int32_t likes = clampTo(std::int64_t{multiply} * kCoinsPerLike * loop->likeGain);
    const std::int32_t happy = clampTo(std::int64_t{multiply} * kCoinsPerGuest * loop->happyGain);
    const std::int32_t served = clampTo(std::int64_t{multiply} * kCoinsPerGuest * loop->servedGain);

    engine::Tweens& tweens = engine().system<engine::Tweens>();
    // Ends a tally still running, otherwise two tweens would write the same number. An advert that
    // returns early therefore continues from the half-counted value.
    tweens.KillTweensOf(*this);
    engine::Ref<WinState> self(*this);
    // Each count runs on from the value shown now, in real time.
    const auto countUp = [&](std::int32_t WinState::*shown, std::string path, std::int32_t to,
                             double seconds) {
        // The member pointer lets one lambda drive all four counters. The setter copies it and the
        // path, because it runs long after countUp has returned, and it does nothing once the Ref
        // yields null.
        tweens
            .Number(*this, static_cast<float>(this->*shown), static_cast<float>(to), seconds,
                    [self, shown, path](float value) {
                        if (WinState* state = self.get()) {
                            // Stored as well as drawn, since the next InitiatePanel call starts
                            // its count from this field.
                            state->*shown = Rounded(value);
                            state->ShowCount(path, state->*shown);
                        }
                    })
            .SetDelay(kCountDelaySeconds)
            .SetEase(engine::Ease::Linear)
            .SetUnscaled();
    };
    // The total runs a quarter second longer than the rows: after the 0.25 s delay they stop at
    // 1.25 s and it stops at 1.5 s.
    countUp(&WinState::totalCoin_, "Window/TotalCoin", reward_, kTotalCountSeconds);
    countUp(&WinState::likeToCoin_, "Window/Likes/Gain", likes, kCountSeconds);
    countUp(&WinState::happyToCoin_, "Window/Happy/Gain", happy, kCountSeconds);
    countUp(&WinState::servedToCoin_, "Window/Served/Gain", served, kCountSeconds);

    for (int k = 0; k < kConditions; ++k) {
        const std::string path = "Window/Conditions/Condition_" + std::to_string(k);
        engine::GameObject* row = gameObject().FindChild(path);
        if (!row) {
            continue;
        }
        const bool has = HasCondition(level, k);
        ShowChildren(*row, has);
        if (auto* image = row->GetComponent<engine::Image>()) {
            image->sprite = has ? kConditionSprites[static_cast<std::size_t>(k)]
                                : kConditionOffSprites[static_cast<std::size_t>(k)];
        }
        if (!has) {
            continue;
        }
        const auto index = static_cast<std::size_t>(k);
        // The start is computed from multiply and not read from conditionShown_: the first run
        // goes from 0 to 50, the doubled one from 50 to 100.
        tweens
            .Number(*this, static_cast<float>((multiply - 1) * kConditionBonusMultiplier),
                    static_cast<float>(multiply * kConditionBonusMultiplier), kCountSeconds,
                    [self, index, path](float value) {
                        if (WinState* state = self.get()) {
                            state->conditionShown_[index] = Rounded(value);
                            state->SetText(path + "/Number",
                                           "+" + std::to_string(state->conditionShown_[index]));
                        }
                    })
            .SetDelay(kCountDelaySeconds)
            .SetEase(engine::Ease::Linear)
            .SetUnscaled();
    }
    if (LevelDataController* levels = LevelDataController::Instance(engine())) {
        levels->latestPassLevel = loop->currentLevel;
        // Assigned, not added, so a doubled reward replaces the single one, 540 for 270. It is
        // stored before the counting starts, so leaving in the middle of the count still hands
        // over the full amount.
        levels->totalCoinGain = reward_;
    }
}

// Moves Continue to x 0 at its present height, in real time. A missing button or RectTransform
// just means no slide.
void WinState::SlideContinue() {
    engine::GameObject* button = gameObject().FindChild("Window/WinContinueButton");
    auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    engine::Tweens& tweens = engine().system<engine::Tweens>();
    tweens.KillTweensOf(*button);
    tweens.MoveTo(*button, {0, rect->anchoredPosition.y}, kSlideSeconds)
        .SetDelay(kSlideDelaySeconds)
        .SetEase(engine::Ease::InBack)
        .SetUnscaled();
}

void WinState::SetX2Interactable(bool interactable) const {
    engine::GameObject* x2 = gameObject().FindChild("Window/X2RewardButton");
    if (auto* button = x2 ? x2->GetComponent<engine::Button>() : nullptr) {
        button->SetInteractable(interactable);
    }
}

void WinState::ClickAd() {
    IAdService& ads = engine().system<GameServices>().ads();
    // Refuses a second doubling, a press while an advert is up or the screen is closing, and an
    // advert that is no longer ready.
    if (doubled_ || adShowing_ || leaving_ || !ads.IsRewardedReady(kAdsName)) {
        return;
    }
    // Set before ShowRewarded, because OnAdFinished ignores an answer that finds this flag down,
    // even one given within the call itself.
    adShowing_ = true;
    SetX2Interactable(false);
    engine().system<InterstitialPolicy>().NoteRewardedShown();
    engine::Ref<WinState> self(*this);
    ads.ShowRewarded(kAdsName, [self](AdResult result) {
        if (WinState* state = self.get()) {
            state->OnAdFinished(result);
        }
    });
}

void WinState::OnAdFinished(AdResult result) {
    // Drops an answer that comes after OnDisable, and a second answer for the same advert.
    if (!adShowing_) {
        return;
    }
    adShowing_ = false;
    if (result == AdResult::Rewarded) {
        // Set before the short wait in EarnReward, so the offer cannot be taken twice in between.
        doubled_ = true;
        StartRoutine(EarnReward());
        return;
    }
    // Closed early or not shown: nothing is given and the offer stays.
    SetX2Interactable(true);
}

engine::Routine WinState::EarnReward() {
    // Must stay shorter than kLeaveSeconds. Continue pressed right after the advert waits 0.15 s,
    // so the doubled reward, written after 0.1 s, is in place before the lobby loads.
    co_await engine::wait::RealSeconds(kRewardDelaySeconds);
    SlideContinue();
    if (engine::GameObject* x2 = gameObject().FindChild("Window/X2RewardButton")) {
        x2->SetActive(false);
    }
    engine().system<GameServices>().analytics().LogEvent("ad_watched",
                                                         {{"source", std::string(kAdsName)}});
    InitiatePanel(2);
}

// A true result has already set leaving_, so the caller must go on to leave. The first press
// always passes the time test, since timeStamp_ starts at minus infinity.
bool WinState::AcceptPress() {
    const double now = time().realtimeSinceStartup();
    if (leaving_ || adShowing_ || now - timeStamp_ < kGuardSeconds) {
        return false;
    }
    timeStamp_ = now;
    leaving_ = true;
    return true;
}

void WinState::ClickContinue() {
    if (AcceptPress()) {
        StartRoutine(Leave());
    }
}

void WinState::OnClickTutorialContinue(const std::string& sceneName) {
    if (AcceptPress()) {
        // Paid before the routine starts, so the scene load at its end, which is asked to save,
        // includes the coins and the heart.
        GrantTutorialReward();
        StartRoutine(LeaveTo(sceneName));
    }
}

// Pays nothing here: latestPassLevel and totalCoinGain stay set for the lobby to pay from.
void WinState::OnClickMenuTutorialContinue(const std::string& sceneName) {
    if (AcceptPress()) {
        StartRoutine(LeaveTo(sceneName));
    }
}

void WinState::GrantTutorialReward() {
    LevelDataController* levels = LevelDataController::Instance(engine());
    DataController* data = DataController::Instance(engine());
    if (!levels || !data || !data->gameData) {
        engine::Log::Error("the win screen has no save to pay the tutorial level into");
        return;
    }
    if (const auto& passed = levels->latestPassLevel) {
        if (LevelState* state = data->GetLevelById(passed->chapter, passed->id)) {
            state->level = 1;
        }
    }
    // Takes the amount InitiatePanel stored, so a doubling already tallied is included.
    data->AddCoin(levels->totalCoinGain);
    engine().system<GameServices>().analytics().LogEvent(
        analytics::kEventEarnVirtualCurrency,
        {{analytics::kParameterVirtualCurrencyName, std::string("coin")},
         {analytics::kParameterValue, std::int64_t{levels->totalCoinGain}},
         {"source", std::string("level")}});
    data->SetHeart(std::min(DataController::kMaxHearts, data->Heart() + 1));
    // Cleared once its chapter and id have been used above; the lobby keys on it and would
    // otherwise pay this level again.
    levels->latestPassLevel = nullptr;
    // If this level is not found, the current one stays selected.
    if (auto second = levels->GetLevelData(1, 2)) {
        levels->currentLevel = second;
    }
}

// Takes the name by value: the coroutine runs on after its caller has returned, and a reference
// could dangle after the first wait.
engine::Routine WinState::LeaveTo(std::string sceneName) {
    PlayClip(gameObject(), "Disappear");
    co_await engine::wait::RealSeconds(kLeaveSeconds);
    EnsureInterstitialAsked();
    co_await engine::wait::Until([this] { return interstitialClosed(); });
    if (SceneController* scenes = SceneController::Instance(engine())) {
        scenes->LoadScene(sceneName, true);
    }
}

engine::Routine WinState::Leave() {
    PlayClip(gameObject(), "Disappear");
    co_await engine::wait::RealSeconds(kLeaveSeconds);
    // The win's interstitial has its turn first; the menu loads once it is gone.
    EnsureInterstitialAsked();
    co_await engine::wait::Until([this] { return interstitialClosed(); });
    GoToMenu(engine());
}

// LoseState

void LoseState::Awake() {
    OnClick("Window/LoseRetryButton", &LoseState::ClickRetry);
    OnClick("Window/LoseQuitButton", &LoseState::ClickQuit);
}

void LoseState::OnEnable() {
    leaving_ = false;
    SetText("Window/Title", Localized("lose_title", "Level failed"));
    SetText("Window/LoseRetryButton/Label", Localized("retry", "Retry"));
    SetText("Window/LoseQuitButton/Label", Localized("quit", "Quit"));
    GameController* loop = controller();
    const LevelData* level = loop && loop->currentLevel ? loop->currentLevel.get() : nullptr;
    if (!loop || !level) {
        engine::Log::Error("the lose screen found no level to show");
        // Returns before the analytics event and the interstitial, so neither is triggered for a
        // missing level; retry and quit still work.
        return;
    }
    if (engine::GameObject* icon = gameObject().FindChild("Window/Objective/Icon")) {
        if (auto* image = icon->GetComponent<engine::Image>()) {
            // An id such as -1 or 4 falls back to the coin icon instead of reading past the table.
            const int kind =
                level->objectiveId >= 0 && level->objectiveId < 4 ? level->objectiveId : 0;
            image->sprite = kObjectiveSprites[static_cast<std::size_t>(kind)];
        }
    }
    SetText("Window/Objective/Current", std::to_string(loop->GetObjectiveGain()));
    SetText("Window/Objective/Target", "/" + std::to_string(level->objective));
    const bool broken = loop->IsConditionViolate();
    if (engine::GameObject* condition = gameObject().FindChild("Window/Condition")) {
        condition->SetActive(broken);
        if (engine::GameObject* icon = condition->FindChild("Icon"); icon && broken) {
            if (auto* image = icon->GetComponent<engine::Image>()) {
                // Clamped to index the icon table, while ReasonText below receives the id as it
                // is.
                const int id = std::clamp(loop->violatedId, 0, 2);
                image->sprite = kConditionIcons[static_cast<std::size_t>(id)];
            }
        }
    }
    SetText("Window/Reason", broken ? ViolatePanelState::ReasonText(engine(), loop->violatedId)
                                    : Localized("lose_objective", "The goal was not reached"));
    PlayClip(gameObject(), "Appear");
    TrackLevel(engine(), loop, "lose");
    // Requested at once, without the delay of the win screen; LeaveRoutine then waits until it has
    // closed.
    RequestInterstitial(InterstitialMoment::Fail);
}

void LoseState::ClickRetry() {
    Leave();
}

void LoseState::ClickQuit() {
    Leave();
}

// Serves both buttons. leaving_ blocks further presses during this showing, and the time stamp
// also blocks one that follows within a second after the screen is shown again.
void LoseState::Leave() {
    const double now = time().realtimeSinceStartup();
    if (leaving_ || now - timeStamp_ < kGuardSeconds) {
        return;
    }
    timeStamp_ = now;
    leaving_ = true;
    StartRoutine(LeaveRoutine());
}

engine::Routine LoseState::LeaveRoutine() {
    PlayClip(gameObject(), "Disappear");
    co_await engine::wait::RealSeconds(kLeaveSeconds);
    co_await engine::wait::Until([this] { return interstitialClosed(); });
    if (LevelDataController* levels = LevelDataController::Instance(engine())) {
        // Written just before the load, so the lobby finds the loss marker and not a reward left
        // from an earlier win.
        levels->totalCoinGain = kLostCoinGain;
    }
    GoToMenu(engine());
}

}  // namespace velmora
