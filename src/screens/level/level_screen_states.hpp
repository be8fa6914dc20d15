#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/event/connection.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/freeze.hpp"
#include "engine/ui/button.hpp"

namespace engine {
class ScreenMachine;
}

namespace velmora {

class GameController;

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

private:
    void MissingChild(std::string_view path) const;
    std::vector<engine::Connection> clicks_;
};

// The target card that opens the level: the objective and the conditions, play frozen until the
// player taps Play, which hands over to the play screen.
class TargetScreen : public LevelScreenState {
public:
    void ClickPlay();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::FreezeHold freeze_;
};

// The play screen: starts the level loop on its first showing (never again in this scene) and
// offers the pause button while play runs.
class PlayScreen : public LevelScreenState {
public:
    void ClickPause();
    bool isPlaying() const { return isPlaying_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool isPlaying_ = false;
};

// The pause screen: play frozen while shown; continue goes back to play, quit asks first.
class PauseScreen : public LevelScreenState {
public:
    void ClickContinue();
    void ClickQuit();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::FreezeHold freeze_;
};

// The quit confirmation: leaving counts the level as lost and goes back to the menu.
class QuitScreen : public LevelScreenState {
public:
    void ClickConfirm();
    void ClickCancel();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::FreezeHold freeze_;
    bool leaving_ = false;
};

// Why play stopped: reason 0-2 a broken condition, 3 the time ran out, 4 every guest was dealt
// with.
class ViolateScreen : public LevelScreenState {
public:
    static constexpr int kReasonTimeUp = 3;
    static constexpr int kReasonAllGuests = 4;

    int reason() const { return reason_; }
    // The reason the level loop's state gives now.
    static int ReasonOf(GameController& controller);
    // The player-facing text of a reason.
    static std::string ReasonText(engine::Engine& engine, int reason);

protected:
    void OnEnable() override;

private:
    int reason_ = 0;
};

// The second-chance offer, plain or with an advert. Until the shop and adverts exist it shows
// what a continue would give and only the refusal: the purchase buttons come with the level's
// full result screens.
class SecondChanceScreen : public LevelScreenState {
public:
    bool withAdvert = false;  // the advert variant's texts
    std::string closeButton = "Window/SecondChanceCloseButton";

    void ClickClose();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace velmora
