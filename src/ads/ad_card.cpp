/*
 * Shows a full-screen advert card and sees it through to one result. Open builds the card while it
 * is inactive and then activates it, at which point OnEnable freezes play, listens for the back
 * key and starts the countdown. When the countdown ends, watched_ is set and the close button
 * appears; until then the back key is the player's way out. Close, Back and OnDestroy all lead to
 * Finish, where closed_ lets only the first result through to the caller.
 */
#include "ads/ad_card.hpp"

#include <string>
#include <utility>

#include "engine/app/application_events.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

namespace {

constexpr engine::Color kInk{0.16f, 0.11f, 0.09f, 1};
constexpr engine::Color kPaper{1, 0.97f, 0.9f, 1};
// The ink colour again, at 0.94 alpha, so the screen below still shows faintly.
constexpr engine::Color kDim{0.16f, 0.11f, 0.09f, 0.94f};

engine::Text& AddText(engine::GameObject& parent, const std::string& name, float fontSize) {
    engine::GameObject& object = parent.CreateChild(name);
    engine::Text& text = object.AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = kInk;
    // The requested size is the upper limit, so long translations shrink, down to 20 at the least,
    // and short ones don't grow. The badge, asked for at 22, has only 2 units to give.
    text.autoSize = true;
    text.autoSizeMin = 20;
    text.autoSizeMax = fontSize;
    return text;
}

}  // namespace

AdCard& AdCard::Open(engine::Engine& engine, Kind kind, const Promotion& promotion,
                     std::function<void(AdResult)> done) {
    // Created inactive so that OnEnable waits for SetActive(true) below. By then the kind, the
    // callback and the widgets are in place; activated earlier, the countdown would start without
    // a label to write to.
    engine::GameObject& root = engine.scenes().persistentScene().CreateRoot(kObjectName, false);
    AdCard& card = root.AddComponent<AdCard>();
    card.kind_ = kind;
    card.promotion_ = promotion;
    card.done_ = std::move(done);
    card.Build(promotion);
    root.SetActive(true);
    return card;
}

void AdCard::Build(const Promotion& promotion) {
    const auto& text = engine().system<engine::Localization>();
    engine::GameObject& root = gameObject();
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = kSortOrder;
    root.AddComponent<engine::RectTransform>().Stretch();

    // The dimmer takes every tap that misses the card, so nothing below the advert is reached.
    engine::GameObject& blocker = root.CreateChild("Blocker");
    engine::Image& dim = blocker.AddComponent<engine::Image>();
    dim.color = kDim;
    dim.rectTransform().Stretch();

    // 660 units wide so that the card also fits the 720-unit width of a phone held upright.
    engine::GameObject& card = root.CreateChild("Card");
    engine::Image& panel = card.AddComponent<engine::Image>();
    panel.sprite = "panel_window";
    panel.type = engine::ImageType::Sliced;
    panel.rectTransform().Place({0.5f, 0.5f}, {660, 600});

    // The badge and the title sit on the window's wooden header band: light text.
    engine::Text& badge = AddText(card, "Badge", 22);
    badge.text = text.Get("ad_badge", "Advert");
    badge.color = kPaper;
    badge.alignment = engine::TextAnchor::UpperLeft;
    badge.rectTransform().Place({0, 0}, {200, 30}, {28, 16});

    engine::Text& title = AddText(card, "Title", 44);
    title.text = promotion.hotelName;
    title.color = kPaper;
    title.rectTransform().Place({0.5f, 0}, {460, 62}, {0, 48});

    engine::GameObject& pictureObject = card.CreateChild("Picture");
    engine::Image& picture = pictureObject.AddComponent<engine::Image>();
    picture.sprite = promotion.picture;
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    picture.rectTransform().Place({0.5f, 0}, {516, 290}, {0, 132});

    engine::Text& tagline = AddText(card, "Tagline", 28);
    tagline.text = text.Get("ad_tagline", "A Velmora hotel. Guests are waiting: come and run it!");
    tagline.rectTransform().Place({0.5f, 1}, {580, 64}, {0, -80});

    engine::Text& countdown = AddText(card, "Countdown", 32);
    countdown.rectTransform().Place({0.5f, 1}, {580, 46}, {0, -26});
    countdown_ = engine::Ref<engine::Text>(countdown);

    // Starts inactive, so there is nothing to tap during the countdown; Countdown activates it at
    // the end.
    engine::GameObject& close = card.CreateChild("Close", false);
    engine::Image& closeImage = close.AddComponent<engine::Image>();
    closeImage.sprite = "button_close";
    closeImage.rectTransform().Place({1, 0}, {80, 80}, {-14, 14});
    engine::Button& button = close.AddComponent<engine::Button>();
    closeButton_ = engine::Ref<engine::Button>(button);
    // The button lives and dies with the card, so the listener may stay with the signal.
    static_cast<void>(button.onClick.AddListener([this] { Close(); }).Release());
}

const std::string& AdCard::countdownText() const {
    // The function returns a reference, so the empty answer for a missing label needs a string
    // that outlives the call.
    static const std::string kNone;
    const engine::Text* text = countdown_.get();
    return text ? text->text : kNone;
}

void AdCard::OnEnable() {
    // A card that has already reported its result must not freeze play or listen for keys again if
    // it is re-enabled before its destruction.
    if (closed_) {
        return;
    }
    freeze_ = time().Freeze("advert", gameObject());
    backKey_ = engine().system<engine::ApplicationEvents>().onEvent.AddListener(
        [this](engine::ApplicationEvent event) {
            if (event == engine::ApplicationEvent::BackPressed) {
                Back();
            }
        });
    // A card enabled again after its countdown finished keeps its open close button. Each start of
    // the routine counts from the full time, because the seconds left are local to it.
    if (!watched_) {
        StartRoutine(Countdown());
    }
}

void AdCard::OnDisable() {
    // Only the back key is let go here. The freeze stays held until Finish, so hiding the card
    // does not resume play.
    backKey_.Disconnect();
}

void AdCard::OnDestroy() {
    // Torn down before the player closed it (the game is closing): the caller still hears once.
    if (!closed_) {
        // The object is already being destroyed, so Finish is told not to ask for that again.
        Finish(AdResult::Failed, false);
    }
}

engine::Routine AdCard::Countdown() {
    // With 5.0 seconds the label shows 5, 4, 3, 2, 1, one real second each, and then the closing
    // text. The wait must use real time because the card itself has frozen play.
    for (int left = static_cast<int>(kCloseAfterSeconds); left > 0; --left) {
        ShowCountdown(left);
        co_await engine::wait::RealSeconds(1);
    }
    // Set before the button appears, since Close ignores a tap while this is false.
    watched_ = true;
    ShowCountdown(0);
    if (engine::Button* button = closeButton_.get()) {
        button->gameObject().SetActive(true);
    }
}

void AdCard::ShowCountdown(int secondsLeft) {
    engine::Text* text = countdown_.get();
    if (!text) {
        return;
    }
    const auto& table = engine().system<engine::Localization>();
    // With 3 seconds left and the default texts, a rewarded card reads "Reward in 3 s" and an
    // interstitial "Close in 3 s". At 0 the label changes to the final message.
    const bool rewarded = kind_ == Kind::Rewarded;
    if (secondsLeft > 0) {
        const std::string prefix = rewarded ? table.Get("ad_reward_in", "Reward in")
                                            : table.Get("ad_close_in", "Close in");
        text->text = prefix + " " + std::to_string(secondsLeft) + " s";
    } else {
        text->text = rewarded ? table.Get("ad_reward_ready", "Reward earned! Close to collect it.")
                              : table.Get("ad_thanks", "Thanks for watching!");
    }
}

void AdCard::Close() {
    if (watched_) {
        Finish(kind_ == Kind::Rewarded ? AdResult::Rewarded : AdResult::Closed);
    }
}

void AdCard::Back() {
    if (watched_) {
        Close();
    } else {
        // Leaving early reports Closed for a rewarded card as well, so Rewarded is reported only
        // after the full countdown.
        Finish(AdResult::Closed);
    }
}

void AdCard::Finish(AdResult result, bool destroy) {
    if (closed_) {
        return;
    }
    // Set before anything else, because destroying the card leads to OnDestroy, which would
    // otherwise report Failed as a second result.
    closed_ = true;
    freeze_.Release();
    backKey_.Disconnect();
    if (engine::Button* button = closeButton_.get()) {
        button->SetInteractable(false);
    }
    if (done_) {
        // The posted function owns the callback and a copy of the result and doesn't refer to the
        // card, which may be gone by the time it runs.
        engine().Post([done = std::move(done_), result] { done(result); });
    }
    if (destroy) {
        engine().Destroy(&gameObject());
    }
}

}  // namespace velmora
