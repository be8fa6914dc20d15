#pragma once

#include <functional>
#include <string>

#include "engine/event/connection.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/freeze.hpp"
#include "online/i_ad_service.hpp"

namespace engine {
class Button;
class Engine;
class Text;
}  // namespace engine

namespace velmora {

// The local advert: a full-screen card over everything that promotes one of the game's own
// hotels. It lives in the persistent scene (a scene change cannot take it away), blocks every tap
// to the screens and the world below, freezes play while it shows, counts down 5 s of real time
// and only then shows its close button. Closing it then completes the advert (Rewarded for a
// rewarded advert, Closed for an interstitial); the back key before that closes it early
// (Closed). The result is posted, so it reaches the caller at the start of the next frame.
class AdCard : public engine::Component {
public:
    enum class Kind { Rewarded, Interstitial };

    // What the card promotes.
    struct Promotion {
        std::string hotelName;
        std::string picture;  // sprite id
    };

    static constexpr double kCloseAfterSeconds = 5.0;  // real seconds before the close button
    static constexpr int kSortOrder = 32000;           // above every screen, pop-up and badge
    static constexpr const char* kObjectName = "AdCard";

    // Builds the card, shown at once, as a root of the persistent scene. `done` runs once, on a
    // later frame; a card destroyed before the player closed it reports Failed.
    static AdCard& Open(engine::Engine& engine, Kind kind, const Promotion& promotion,
                        std::function<void(AdResult)> done);

    Kind kind() const { return kind_; }
    const Promotion& promotion() const { return promotion_; }
    // The close button is up (the advert has run its 5 s).
    bool canClose() const { return watched_; }
    bool isClosing() const { return closed_; }
    // The close button's action: ends the advert once it has run its 5 s; ignored before.
    void Close();
    // The back key: before the 5 s it closes the advert early (Closed), after them it is Close().
    void Back();

    engine::Button* closeButton() const { return closeButton_.get(); }
    const std::string& countdownText() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(const Promotion& promotion);
    void Finish(AdResult result, bool destroy = true);
    void ShowCountdown(int secondsLeft);
    engine::Routine Countdown();

    Kind kind_ = Kind::Rewarded;
    Promotion promotion_;
    std::function<void(AdResult)> done_;
    bool watched_ = false;
    bool closed_ = false;
    engine::FreezeHold freeze_;
    engine::Connection backKey_;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace velmora
