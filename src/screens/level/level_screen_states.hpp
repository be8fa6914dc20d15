#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/i_message_handle.hpp"
#include "engine/event/connection.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/freeze.hpp"
#include "engine/ui/button.hpp"

namespace engine {
class ScreenMachine;
}

namespace velmora {

class GameController;
struct LevelData;
enum class InterstitialMoment;

// A state of one of the level's screen machines, shown as a plain panel: its texts are filled
// from the level loop each time it is shown, its buttons call member functions.
class LevelScreenState : public engine::Component {
protected:
    // The level loop of this scene, or null (small tests, a scene without one).
    GameController* controller() const;
    // The screen machine this state belongs to (its parent's), or null.
    engine::ScreenMachine* machine() const;
    // Switches this state's machine.
    void Switch(const std::string& state) const;
    // Sets the text of the descendant at `path`; a missing one is logged.
    void SetText(std::string_view path, std::string text) const;
    // The level shown, or null.
    const LevelData* Level() const;
    // The objective's lead-in with its trailing space ("Get enough coin: "); empty for an unknown
    // objective.
    std::string ObjectiveText(int objectiveId) const;
    // The objective's picture on the image at `path`, and under `path` the "Condition_<id>" icons
    // of the level's conditions (the others hidden); missing children are skipped.
    void ShowObjectiveIcon(std::string_view path, const LevelData* level) const;
    void ShowConditionIcons(std::string_view path, const LevelData* level) const;
    // The localised text of `key`, `english` when the table has none.
    std::string Localized(const std::string& key, const std::string& english) const;
    // Calls `method` on this state when the button at `path` is clicked, for as long as the
    // state lives.
    template <class T>
    void OnClick(std::string_view path, void (T::*method)()) {
        engine::GameObject* object = gameObject().FindChild(path);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            MissingChild(path);
            return;
        }
        engine::Ref<T> self(static_cast<T&>(*this));
        clicks_.push_back(button->onClick.AddListener([self, method] {
            if (T* state = self.get()) {
                (state->*method)();
            }
        }));
    }

    void MissingChild(std::string_view path) const;

    // Asks the advert policy for the interstitial of `moment` (it decides whether one shows).
    // Until the advert is gone interstitialClosed() is false: a screen leaving the scene waits
    // for it, so that no load runs under an advert.
    void RequestInterstitial(InterstitialMoment moment);
    bool interstitialClosed() const { return !interstitialOpen_; }

private:
    std::vector<engine::Connection> clicks_;
    bool interstitialOpen_ = false;
};

// A panel of the main machine: plays "Appear" on showing and "Disappear" on closing, and closes
// kCloseSeconds of real time after that, so the close shows even while play is frozen.
class LevelPanelState : public LevelScreenState {
public:
    static constexpr double kCloseSeconds = 0.25;  // real time from "Disappear" to the switch

    bool closing() const { return closing_; }

protected:
    // Adds the panel animator (unscaled) when the state has none.
    void Awake() override;
    void OnEnable() override;
    void PlayClip(const char* clip) const;
    void PlaySound(const std::string& clip) const;
    // Starts a close unless one runs: "Disappear", the real-time wait, then `then` on this
    // state. Returns whether it started (a second press while closing is ignored).
    template <class T>
    bool CloseThen(void (T::*then)()) {
        if (closing_) {
            return false;
        }
        closing_ = true;
        PlayClip("Disappear");
        StartRoutine(WaitThen(engine::Ref<T>(static_cast<T&>(*this)), then));
        return true;
    }

    bool closing_ = false;

private:
    template <class T>
    static engine::Routine WaitThen(engine::Ref<T> self, void (T::*then)()) {
        co_await engine::wait::RealSeconds(kCloseSeconds);
        if (T* state = self.get()) {
            state->closing_ = false;
            (state->*then)();
        }
    }
};

// The target card that opens the level: the objective and the conditions, play frozen while it
// shows. It closes by itself after kShowSeconds of real time, or earlier on Play, and hands over
// to the play screen.
class TargetScreen : public LevelPanelState {
public:
    static constexpr double kShowSeconds = 2.5;  // real time the card stays up
    std::string musicClip = "music_level";
    std::string openClip = "popup_open";
    std::string closeClip = "popup_close";

    void ClickPlay();
    // Real seconds since start-up when the card was last shown.
    double shownAt() const { return shownAt_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine AutoClose();
    double shownAt_ = 0;
    void Finish();
    engine::FreezeHold freeze_;
    bool musicStarted_ = false;
};

// The play screen: starts the level loop on its first showing (never again in this scene), offers
// the pause button only while play runs (from the loop's OnGamePlay to its OnGamePause, never
// after OnGameEnd), and applies the candy and magic-hat boosts.
class PlayScreen : public LevelScreenState, public IMessageHandle {
public:
    void ClickPause();
    // The boosts' effects when the player holds more than `requirement` of the boost (the
    // in-level buttons pass 0, the bought second chance -1); they consume nothing. Return
    // whether the effect ran.
    bool OnClickCandyBtn(int requirement);
    bool OnClickMagicBtn(int requirement);
    bool isPlaying() const { return isPlaying_; }
    bool pauseAllowed() const { return pauseAllowed_; }

    void Handle(const Message& message) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetPauseAllowed(bool allowed);
    bool isPlaying_ = false;
    bool pauseAllowed_ = false;
    bool ended_ = false;
    std::vector<engine::Connection> bus_;
};

class BoostToggles;

// The pause screen: play frozen while shown; the music, sound and vibration switches, the level's
// difficulty banner and number, the boost toggles; Continue pays for the boosts chosen here and
// goes back to play, Close drops them and goes back, Quit drops them and asks first.
class PauseScreen : public LevelPanelState {
public:
    static constexpr std::array<const char*, 3> kBannerSprites{"button_green", "button_yellow",
                                                               "button_red"};
    std::string openClip = "popup_open";

    void ClickContinue();
    void ClickQuit();
    void OnClickClose();
    void ChangeMusic();
    void ChangeSfx();
    void ChangeVibration();
    // Where the boost toggles go once built (a row under "Window/Boosts").
    engine::Ref<BoostToggles> boosts;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSwitches() const;
    void ResumePlay();
    void GoToQuit();
    void SetSfxVolume(float volume) const;
    engine::FreezeHold freeze_;
};

// The quit confirmation: the objective as it stands and the level's conditions; leaving counts the
// level as lost, abandons the level loop and goes back to the menu.
class QuitScreen : public LevelPanelState {
public:
    std::string openClip = "popup_open";
    std::string lobbyScene = "Menu";

    void ClickConfirm();
    void ClickCancel();
    bool leaving() const { return leaving_; }

    // The hotel's reputation event: whether one is running that quitting would hurt, and the
    // warning that then asks again before leaving. Live events do not exist yet: never running.
    bool ReputationEventRunning() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BackToPause();
    void Leave();
    engine::Routine LeaveRoutine();
    engine::FreezeHold freeze_;
    bool leaving_ = false;
};

}  // namespace velmora
