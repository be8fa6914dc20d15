/*
 * Builds the shop panel for one boost kind and takes the player through its steps. Open creates
 * the object, and Init builds both cards and shows the offers. A gem purchase goes straight to the
 * claim card; an advert reaches it through OnAdResult and a short wait in real time. OnClickClaim
 * credits the boosts, and OnClickClose ends the panel after a wait of its own. The flags spent_,
 * adRunning_ and closing_ are shared by these steps: the press handlers test them before changing
 * anything, so a second press finds the step already taken.
 */
#include "screens/economy/boost_buy_panel.hpp"

#include <utility>

#include "ads/interstitial_policy.hpp"
#include "core/audio_controller.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/widgets/ui_palette.hpp"
#include "data/boost_data_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/app/application_events.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"

namespace velmora {

namespace {

// The art's colours (content/Art/sprites.json): the interface ink on the cream window, white on
// buttons and on the window's header band, a dimmed world behind the panel.
constexpr engine::Color kShade{0, 0, 0, 0.55f};

// Canvas units of the reference 1280x720 view; the window also fits a 720-wide portrait canvas.
constexpr engine::Vec2 kWindowSize{600, 470};
// Three buttons and two gaps take 3 * 170 + 2 * 18 = 546 units, which fits the 560-wide offers
// row; a larger button or gap needs a wider row.
constexpr engine::Vec2 kButtonSize{170, 78};
constexpr float kButtonGap = 18;
constexpr engine::Vec2 kCentre{0.5f, 0.5f};

engine::GameObject& Element(engine::GameObject& parent, const std::string& name,
                            engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place(anchor, size, at);
    return object;
}

// Pictures are decoration and are not raycast targets, so a tap on the gem drawn over a buy button
// still reaches the button.
engine::Image& Picture(engine::GameObject& object, const char* sprite) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// Text shrinks to fit its box, from fontSize down to 18, so a long translation stays inside; pass
// a fontSize of at least 18 to keep that range valid.
engine::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                    engine::Vec2 at, float fontSize, engine::Color color = kUiInk) {
    auto& text = Element(parent, name, kCentre, size, at).AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.autoSize = true;
    text.autoSizeMin = 18;
    text.autoSizeMax = fontSize;
    return text;
}

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, const char* sprite,
                           engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject& object = Element(parent, name, kCentre, size, at);
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    return object.AddComponent<engine::Button>();
}

// `method` is any callable that takes a BuyBoostPanel&. The panel is looked up at the moment of
// the press, so a press that comes after it is gone does nothing.
template <class Method>
void Bind(engine::Button& button, BuyBoostPanel& panel, Method method) {
    engine::Ref<BuyBoostPanel> self(panel);
    // The button is a child of the panel, so the connection cannot outlive it.
    button.onClick
        .AddListener([self, method] {
            if (BuyBoostPanel* live = self.get()) {
                method(*live);
            }
        })
        .Release();
}

std::string Localized(engine::Engine& engine, const std::string& key, const std::string& english) {
    return engine.system<engine::Localization>().Get(key, english);
}

}  // namespace

const char* BoostIconSprite(BoostType type) {
    switch (type) {
        case BoostType::MoveSpeed:
            return "icon_boost_speed";
        case BoostType::WorkSpeed:
            return "icon_boost_work";
        case BoostType::DoubleCoin:
            return "icon_boost_double";
        case BoostType::Magic:
            return "icon_boost_magic";
        case BoostType::Candy:
            return "icon_boost_candy";
        default:
            return "";
    }
}

// There is no default case, so a compiler that checks switch coverage can point out a new kind
// without a name. The names are also sent to analytics as the purchased item and stand in for a
// missing catalogue name, so renaming one changes both.
const char* BoostTypeName(BoostType type) {
    switch (type) {
        case BoostType::Gem:
            return "Gem";
        case BoostType::MoveSpeed:
            return "MoveSpeed";
        case BoostType::WorkSpeed:
            return "WorkSpeed";
        case BoostType::DoubleCoin:
            return "DoubleCoin";
        case BoostType::Magic:
            return "Magic";
        case BoostType::Candy:
            return "Candy";
        case BoostType::Heart:
            return "Heart";
        case BoostType::Coin:
            return "Coin";
    }
    return "Unknown";
}

// Init follows AddComponent because Build hangs its children on the panel's own object. The
// returned reference is good only until CloseLater destroys that object, so a caller that keeps it
// longer should hold an engine::Ref.
BuyBoostPanel& BuyBoostPanel::Open(engine::GameObject& canvas, BoostType type,
                                   std::function<void()> onClose) {
    // BoostScript looks for a child of this name before it opens a panel, so the two names must
    // stay the same.
    engine::GameObject& object = canvas.CreateChild("BuyBoostPanel");
    object.AddComponent<engine::RectTransform>().Stretch();
    // The shade covers the screen, so no tap reaches the world or the screens under the panel.
    auto& shade = object.AddComponent<engine::Image>();
    shade.sprite = "";
    shade.color = kShade;
    BuyBoostPanel& panel = object.AddComponent<BuyBoostPanel>();
    panel.Init(type, std::move(onClose));
    return panel;
}

// Build has to run before ShowOffers, which uses the references to the cards and buttons that
// Build stores.
void BuyBoostPanel::Init(BoostType type, std::function<void()> onClose) {
    type_ = type;
    onClose_ = std::move(onClose);
    freeze_ = engine().time().Freeze("boost shop", gameObject());
    Build();
    ShowOffers();
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(openClip);
    }
    // The boost id is the parameter's name, not its value: an opening of the panel for id 4 is
    // sent as "4" = 1.
    const std::string id = std::to_string(static_cast<std::int32_t>(type));
    engine().system<GameServices>().analytics().LogEvent("buy_booster_open",
                                                         {{id, std::int64_t{1}}});
}

void BuyBoostPanel::Build() {
    const auto id = static_cast<std::int32_t>(type_);
    const BoostDataController* catalogue = BoostDataController::Instance(engine());
    const BoostData* data = catalogue ? catalogue->GetBoostData(id) : nullptr;
    // Without a catalogue, or without an entry for this id, the enumeration name serves as title
    // and description.
    const std::string name = data ? data->name : BoostTypeName(type_);

    engine::GameObject& window = Element(gameObject(), "Window", kCentre, kWindowSize, {0, 0});
    auto& back = window.AddComponent<engine::Image>();
    back.sprite = "panel_window";
    Picture(Element(window, "Icon", kCentre, {100, 100}, {0, -75}), BoostIconSprite(type_));
    // The catalogue's English name reads "Short name: what it does"; without translations the
    // title takes the short name and the description the rest.
    std::string title = Localized(engine(), name, name);
    // The title is looked up under the catalogue name itself, the description under "boost_" and
    // the id. Both fall back to the full name, so a result equal to it means that no translation
    // was found. A name such as "Quick: walk faster" then splits into "Quick" and "walk faster";
    // the + 2 skips the colon and the space.
    std::string description = Localized(engine(), "boost_" + std::to_string(id), name);
    if (const auto colon = name.find(": "); colon != std::string::npos) {
        if (title == name) {
            title = name.substr(0, colon);
        }
        if (description == name) {
            description = name.substr(colon + 2);
        }
    }
    Label(window, "Title", {440, 48}, {0, -188}, 38, engine::Color::White()).text = title;
    Label(window, "Description", {520, 60}, {0, 10}, 26).text = description;
    // Stays empty until a purchase is refused for want of gems.
    notice_ = Label(window, "Notice", {520, 36}, {0, 185}, 24);

    // With a 600 x 470 window this is (270, -205), so the button's centre lies 30 units in from
    // both edges of the corner.
    engine::Button& close = MakeButton(window, "CloseButton", "button_close", {64, 64},
                                       {kWindowSize.x / 2 - 30, -kWindowSize.y / 2 + 30});
    closeButton_ = close.gameObject();
    Bind(close, *this, [](BuyBoostPanel& p) { p.OnClickClose(); });

    engine::GameObject& offers = Element(window, "Offers", kCentre, {560, 100}, {0, 110});
    offers_ = offers;
    // The two gem buttons share a parent, so ShowOffers can shift them as a pair when the advert
    // button appears or goes.
    engine::GameObject& gems =
        Element(offers, "Gems", kCentre, {2 * kButtonSize.x + kButtonGap, kButtonSize.y}, {0, 0});
    gemRow_ = gems;
    // The order must match `prices`: the loop index picks the price on the label, while the press
    // handler picks it by amount.
    const std::pair<const char*, int> lots[] = {{"BuyOneButton", 1}, {"BuyLotButton", kLotAmount}};
    // The centres come out at -(170 + 18) / 2 = -94 and -94 + 188 = 94, which puts the pair
    // symmetrically about the middle of the row.
    float x = -(kButtonSize.x + kButtonGap) / 2;
    for (std::size_t i = 0; i < 2; ++i) {
        engine::Button& buy = MakeButton(gems, lots[i].first, "button_green", kButtonSize, {x, 0});
        Label(buy.gameObject(), "Label", {150, 34}, {0, -14}, 26, engine::Color::White()).text =
            "x" + std::to_string(lots[i].second);
        Picture(Element(buy.gameObject(), "Gem", kCentre, {28, 28}, {-30, 18}), "icon_gem");
        Label(buy.gameObject(), "Price", {70, 30}, {16, 18}, 24, engine::Color::White()).text =
            std::to_string(prices[i]);
        // Copied into the listener by value, since the loop has ended long before a press arrives.
        const int amount = lots[i].second;
        engine::Ref<BuyBoostPanel> self(*this);
        buy.onClick
            .AddListener([self, amount] {
                if (BuyBoostPanel* live = self.get()) {
                    live->OnClickBuyBoost(amount);
                }
            })
            .Release();
        x += kButtonSize.x + kButtonGap;
    }
    // The position is provisional; ShowOffers places the button and decides whether it shows.
    engine::Button& ad = MakeButton(offers, "AdButton", "button_yellow", kButtonSize, {0, 0});
    Label(ad.gameObject(), "Label", {150, 50}, {0, 0}, 26, engine::Color::White()).text =
        Localized(engine(), "free", "Free");
    adButton_ = ad;
    Bind(ad, *this, [](BuyBoostPanel& p) { p.ClickAd(); });

    // The claim card sits at the same spot as the offers, so just one of the two may be active at
    // a time; ShowOffers and ShowClaim switch them.
    engine::GameObject& claim = Element(window, "Claim", kCentre, {560, 160}, {0, 110});
    claim_ = claim;
    claimText_ = Label(claim, "Amount", {300, 50}, {0, -40}, 40);
    engine::Button& take = MakeButton(claim, "ClaimButton", "button_green", {220, 78}, {0, 40});
    Label(take.gameObject(), "Label", {200, 50}, {0, 0}, 28, engine::Color::White()).text =
        Localized(engine(), "claim", "Claim");
    Bind(take, *this, [](BuyBoostPanel& p) { p.OnClickClaim(); });
}

bool BuyBoostPanel::isAdOffered() const {
    const engine::Button* ad = adButton_.get();
    return ad && ad->gameObject().activeSelf() && ad->interactable();
}

// Runs at opening and again after an advert that earned nothing. It asks for readiness afresh each
// time, and so also turns the advert button, disabled by ClickAd, back on when another advert is
// ready.
void BuyBoostPanel::ShowOffers() {
    claim_->SetActive(false);
    offers_->SetActive(true);
    // The advert offer only while an advert can be shown; without it the gem buttons move to the
    // middle.
    const bool adReady =
        engine().system<GameServices>().ads().IsRewardedReady(kAdPlacement) && !spent_;
    engine::Button& ad = *adButton_;
    ad.gameObject().SetActive(adReady);
    ad.SetInteractable(adReady);
    auto* adRect = ad.gameObject().GetComponent<engine::RectTransform>();
    auto* gemRect = gemRow_->GetComponent<engine::RectTransform>();
    const float gemsWidth = gemRect->sizeDelta.x;
    // With the advert the row is 358 + 18 + 170 = 546 wide: the gem pair is centred at -273 + 179
    // = -94 and the advert button at 273 - 85 = 188. Without it the pair sits at 0.
    const float both = gemsWidth + kButtonGap + kButtonSize.x;
    gemRect->anchoredPosition = {adReady ? -both / 2 + gemsWidth / 2 : 0, 0};
    adRect->anchoredPosition = {both / 2 - kButtonSize.x / 2, 0};
}

// Setting claimAmount_ above zero is what makes OnClickClaim accept a press and turns the back key
// into a claim.
void BuyBoostPanel::ShowClaim(int amount) {
    claimAmount_ = amount;
    // Paid for: the only way out is the claim, so nothing bought is ever lost to the close button.
    closeButton_->SetActive(false);
    offers_->SetActive(false);
    claim_->SetActive(true);
    claimText_->text = "x" + std::to_string(amount);
}

// The purchase pays now and credits later: gems are taken here, and the boosts wait in
// claimAmount_ for OnClickClaim. With 100 gems, the lot of 3 leaves 100 - 80 = 20 and shows "x3".
// Having exactly the price is enough.
void BuyBoostPanel::OnClickBuyBoost(int amount) {
    if (spent_ || adRunning_ || closing_) {
        return;
    }
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    const std::int32_t price = amount == 1 ? prices[0] : prices[1];
    if (data->Gem() < price) {
        // The gem shop belongs here; until it exists the panel says what is missing.
        lackedGems_ = true;
        notice_->text = Localized(engine(), "not_enough_gem", "Not enough gems");
        return;
    }
    // Set before the gems change and before any message goes out, so a press handled in between is
    // already refused. A refusal for lack of gems returns above this line and leaves the offers
    // usable.
    spent_ = true;
    lackedGems_ = false;
    notice_->text.clear();
    data->SetGem(std::int64_t{data->Gem()} - price);
    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    analytics.LogEvent(analytics::kEventSpendVirtualCurrency,
                       {{analytics::kParameterVirtualCurrencyName, std::string("gem")},
                        {analytics::kParameterValue, std::int64_t{price}},
                        {analytics::kParameterItemName, std::string(BoostTypeName(type_))}});
    analytics.LogEvent("buy_booster_purchase",
                       {{std::to_string(static_cast<std::int32_t>(type_)), std::int64_t{amount}}});
    // Sent after the new balance is stored, so that listeners which read it again see the reduced
    // amount.
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
    ShowClaim(amount);
}

// adRunning_ blocks both gem buttons and a second advert until the answer arrives. The answer
// comes in a later frame, when the panel may have been destroyed, hence the checked reference in
// the callback.
void BuyBoostPanel::ClickAd() {
    if (spent_ || adRunning_ || closing_ || !isAdOffered()) {
        return;
    }
    adRunning_ = true;
    adButton_->SetInteractable(false);
    engine().system<InterstitialPolicy>().NoteRewardedShown();
    engine::Ref<BuyBoostPanel> self(*this);
    engine().system<GameServices>().ads().ShowRewarded(kAdPlacement, [self](AdResult result) {
        if (BuyBoostPanel* live = self.get()) {
            live->OnAdResult(result);
        }
    });
}

void BuyBoostPanel::OnAdResult(AdResult result) {
    // Cleared first, because ShowOffers may offer another advert and ClickAd refuses while this is
    // set.
    adRunning_ = false;
    if (closing_) {
        return;
    }
    if (result != AdResult::Rewarded) {
        // Nothing earned: the offer stays for another try while an advert is ready.
        ShowOffers();
        return;
    }
    // Set before the wait starts, so that no gem purchase can slip in between the reward and the
    // claim card.
    spent_ = true;
    // Real time: the panel freezes play, so a wait in game time would never end.
    StartAsyncRoutine(RewardAfterAdvert());
}

engine::Routine BuyBoostPanel::RewardAfterAdvert() {
    co_await engine::wait::RealSeconds(kAdRewardSeconds);
    // The panel may have begun to close during the wait, so the state is tested again before the
    // card is shown.
    if (closing_) {
        co_return;
    }
    adButton_->gameObject().SetActive(false);
    gemRow_->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
    engine().system<GameServices>().analytics().LogEvent(
        "ad_viewed", {{"placement", std::string(kAdPlacement)}});
    // An advert is worth one boost, whatever the gem lot holds.
    ShowClaim(1);
}

// claimAmount_ is not reset after the credit. OnClickClose sets closing_ instead, and the test
// here then turns a second press away, so the boosts are added once.
void BuyBoostPanel::OnClickClaim() {
    if (closing_ || claimAmount_ <= 0) {
        return;
    }
    if (DataController* data = DataController::Instance(engine())) {
        data->AddBoost(static_cast<std::int32_t>(type_), claimAmount_);
    }
    // Follows the credit so that listeners read the new stock; the boost toggles refresh their
    // counts on this message.
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
    OnClickClose();
}

// onClose runs right away, while the panel still exists and holds its freeze; the object goes
// kCloseSeconds later.
void BuyBoostPanel::OnClickClose() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (onClose_) {
        // Moved out before the call, so the callback runs once and the panel no longer holds it
        // while it runs.
        auto action = std::move(onClose_);
        onClose_ = nullptr;
        action();
    }
    StartAsyncRoutine(CloseLater());
}

// The wait must be in real time, since the panel's own hold on game time is let go only after it.
engine::Routine BuyBoostPanel::CloseLater() {
    co_await engine::wait::RealSeconds(kCloseSeconds);
    freeze_.Release();
    engine().Destroy(&gameObject());
}

void BuyBoostPanel::OnEnable() {
    // The listener captures a bare `this`, so OnDisable must disconnect it before the panel can go
    // away.
    backKey_ = engine().system<engine::ApplicationEvents>().onEvent.AddListener(
        [this](engine::ApplicationEvent event) {
            if (event == engine::ApplicationEvent::BackPressed) {
                OnBack();
            }
        });
}

void BuyBoostPanel::OnDisable() {
    backKey_.Disconnect();
}

bool BuyBoostPanel::OnBack() {
    // An advert on screen takes the key itself; a reward on its way lands on the claim card.
    if (closing_ || adRunning_ || engine().system<GameServices>().ads().isShowing()) {
        return false;
    }
    // Must come before the test of spent_: after a purchase both hold, and the key should claim
    // rather than be ignored.
    if (claimAmount_ > 0) {
        OnClickClaim();  // paid for: leaving this way must not lose the boosts
        return true;
    }
    // Spent with nothing on the claim card yet means that the advert's reward is still in its
    // short wait.
    if (spent_) {
        return false;
    }
    OnClickClose();
    return true;
}

// Ends the freeze also when the object is destroyed without passing through CloseLater, for
// instance together with its canvas; otherwise play could stay frozen.
void BuyBoostPanel::OnDestroy() {
    freeze_.Release();
}

}  // namespace velmora
