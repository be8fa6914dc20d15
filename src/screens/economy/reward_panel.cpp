/*
 * Carries one reward bundle from spawn to payout: after a short delay the panel builds its screen,
 * opens a loot box and switches to the rows of rewards. ShowRewards draws from pack_ and
 * multiplier_, and ClaimReward pays from the same two fields, so a change to either needs a fresh
 * layout. hasClaimReward_ records whether a payout is still owed, and OnDestroy settles it if
 * nobody pressed Claim. The claim's icons fly on a canvas of their own but start from the panel's
 * elements, so they are launched before Close destroys the panel.
 */
#include "screens/economy/reward_panel.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <tuple>
#include <utility>

#include "core/audio_controller.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/economy/energy.hpp"
#include "screens/economy/reward_element.hpp"

namespace velmora {

namespace {

constexpr const char* kStates = "States";
constexpr const char* kBoxState = "States/BoxState";
constexpr const char* kLootBox = "States/BoxState/LootBox";
constexpr const char* kRows[2] = {"States/RewardState/Rows/Row0", "States/RewardState/Rows/Row1"};
constexpr const char* kWatchAdButton = "States/RewardState/Buttons/WatchAdButton";
constexpr const char* kClaimButton = "States/RewardState/Buttons/ClaimButton";
constexpr const char* kTitle = "States/RewardState/Ribbon/Title";
constexpr const char* kClaimLabel = "States/RewardState/Buttons/ClaimButton/Label";
// Index 0 is the box, which the machine shows as it wakes; switching to 1 is what reveals the rows
// and buttons.
constexpr int kRewardStateIndex = 1;

// Canvas units between the centres of neighbouring elements of a row (the plus sign sits half
// way).
constexpr float kElementStep = 170;

// The claim effect's distances are in world units of the lobby view, which shows ten units from
// top to bottom of the 720-unit canvas.
constexpr float kUnit = 72;
// An icon scatters up to 1.5 * 72 = 108 canvas units from its element on each axis.
constexpr float kScatterUnits = 1.5f;
// The second leg of the flight covers 3 * 72 = 216 canvas units, subtracted from y in SpawnEffect.
constexpr float kRiseUnits = 3;
constexpr engine::Vec2 kPropSize{64, 64};

// Brings a 64-bit total into 0..2147483647 before it is narrowed, so that a large grant saturates
// instead of wrapping round: 3000000000 becomes 2147483647, and -5 becomes 0.
std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// One shown element: its slot and its amount before the multiplier.
struct Shown {
    int slot;
    // Seconds for the unlimited energy slot, a plain count for the others.
    std::int64_t amount;
};

// The bundle's parts in display order: gems, coins, unlimited energy, then the boosts with an
// amount above 0 (two entries of one boost show as one element).
std::vector<Shown> ShownParts(const Pack& pack) {
    std::vector<Shown> out;
    if (pack.gem > 0) {
        out.push_back({kGemSlot, pack.gem});
    }
    if (pack.coin > 0) {
        out.push_back({kCoinSlot, pack.coin});
    }
    if (pack.unlimitedHeartTime > 0) {
        out.push_back({kHeartSlot, pack.unlimitedHeartTime});
    }
    // The two lists are paired by index, and surplus entries of the longer one are left out: three
    // items with two amounts give two pairs.
    const std::size_t count = std::min(pack.items.size(), pack.amounts.size());
    for (std::size_t k = 0; k < count; ++k) {
        const int slot = PackSlotOf(pack.items[k]);
        // Boost slots lie strictly between the gem slot and the energy slot. The range check drops
        // items without a boost slot and keeps a boost from merging into the gem or energy part
        // pushed above.
        if (pack.amounts[k] <= 0 || slot <= kGemSlot || slot >= kHeartSlot) {
            continue;
        }
        auto same =
            std::find_if(out.begin(), out.end(), [&](const Shown& s) { return s.slot == slot; });
        // The panel has a single element per slot, so repeated boosts have to be added up: entries
        // of 2 and 3 for one boost show as "x5". ClaimReward credits them one by one to the same
        // sum.
        if (same != out.end()) {
            same->amount += pack.amounts[k];
        } else {
            out.push_back({slot, pack.amounts[k]});
        }
    }
    return out;
}

// Expects the amount already multiplied, which matters for the division: 90 seconds read "1m", but
// doubled they are 180 and read "3m", not "2m".
std::string AmountText(int slot, std::int64_t amount) {
    if (slot == kHeartSlot) {
        return std::to_string(amount / 60) + "m";  // whole minutes
    }
    return "x" + std::to_string(amount);
}

// Reports a currency gain with the bundle's id as its source. ClaimReward calls it for gems and
// coins, with the multiplied amount.
void LogEarn(engine::Engine& engine, const char* currency, const std::string& source,
             std::int64_t amount) {
    engine.system<GameServices>().analytics().LogEvent(
        analytics::kEventEarnVirtualCurrency,
        {{analytics::kParameterVirtualCurrencyName, std::string(currency)},
         {analytics::kParameterValue, amount},
         {"source", source}});
}

// The flying icons of a claim. They outlive the panel, which closes as they set off: their own
// canvas removes itself once the last has landed.
class ClaimEffect : public engine::Component {
public:
    // Called once per kind of icon on the shared canvas, and the longest flight wins. Four gems
    // ask for 1.46 s; thirteen coins then ask for 2.54 s and restart the wait; seven energy icons
    // with 1.82 s change nothing. Each wait counts from its own call, so comparing lengths relies
    // on the calls coming together in one claim.
    void EndAfter(double seconds) {
        if (seconds > endSeconds_) {
            endSeconds_ = seconds;
            if (routine_ != 0) {
                // The shorter wait has to go, or it would destroy the canvas under icons still in
                // flight.
                StopRoutine(routine_);
            }
            routine_ = StartAsyncRoutine(EndLater(seconds));
        }
    }

private:
    engine::Routine EndLater(double seconds) {
        // Real seconds, to keep step with the icons' unscaled tweens.
        co_await engine::wait::RealSeconds(seconds);
        engine().Destroy(&gameObject());
    }
    double endSeconds_ = 0;
    engine::RoutineId routine_ = 0;
};

// Serves the panel and its effect canvas alike; the persistent scene steps in when none is active.
engine::Scene& PanelScene(engine::Engine& engine) {
    engine::Scene* scene = engine.scenes().activeScene();
    return scene ? *scene : engine.scenes().persistentScene();
}

}  // namespace

// The table is indexed by display slot, so its order has to follow the slot numbers. A slot out of
// range gives an empty string, not null, so the result can be assigned to a sprite name unchecked.
const char* PackSlotIcon(int slot) {
    static constexpr const char* kIcons[kPackSlots] = {
        "icon_gem",         "icon_boost_speed", "icon_boost_work",      "icon_boost_double",
        "icon_boost_magic", "icon_boost_candy", "icon_heart_unlimited", "icon_coin"};
    return slot >= 0 && slot < kPackSlots ? kIcons[slot] : "";
}

void RewardPanel::Spawn(engine::Engine& engine, Pack pack, bool shouldPlayReward,
                        std::function<void()> onClose, bool shouldClaim, bool canShowAds,
                        std::string adsName, int skin) {
    SpawnPanel(engine, std::move(pack), shouldPlayReward, std::move(onClose), shouldClaim,
               canShowAds, std::move(adsName), skin);
}

RewardPanel& RewardPanel::SpawnPanel(engine::Engine& engine, Pack pack, bool shouldPlayReward,
                                     std::function<void()> onClose, bool shouldClaim,
                                     bool canShowAds, std::string adsName, int skin) {
    engine::GameObject& root = PanelScene(engine).CreateRoot(kObjectName);
    RewardPanel& panel = root.AddComponent<RewardPanel>();
    // The bundle belongs to the panel from now on: should it go before it shows, it still pays.
    panel.pack_ = std::move(pack);
    // Set here as well as in Init, because OnDestroy reads it: a panel destroyed during the
    // opening delay has to know whether the bundle is still owed.
    panel.hasClaimReward_ = !shouldClaim;
    Request request;
    request.shouldPlayReward = shouldPlayReward;
    request.shouldClaim = shouldClaim;
    request.canShowAds = canShowAds;
    request.skin = skin;
    request.adsName = std::move(adsName);
    request.onClose = std::move(onClose);
    // The request is moved into the coroutine's own frame, so it outlives this call for the length
    // of the delay.
    panel.StartAsyncRoutine(panel.OpenLater(std::move(request)));
    return panel;
}

// Looks through root objects by name and then by component, the persistent scene last. A panel
// whose destruction has been requested is passed over, even if its object still exists.
RewardPanel* RewardPanel::Find(engine::Engine& engine) {
    std::vector<engine::Scene*> scenes;
    for (const engine::Ref<engine::Scene>& scene : engine.scenes().Scenes()) {
        if (engine::Scene* live = scene.get()) {
            scenes.push_back(live);
        }
    }
    scenes.push_back(&engine.scenes().persistentScene());  // where a panel goes without a scene
    for (const engine::Scene* scene : scenes) {
        for (const engine::Ref<engine::GameObject>& root : scene->Roots()) {
            engine::GameObject* object = root.get();
            if (!object || object->destroyRequested() || object->name() != kObjectName) {
                continue;
            }
            if (auto* panel = object->GetComponent<RewardPanel>()) {
                return panel;
            }
        }
    }
    return nullptr;
}

engine::Routine RewardPanel::OpenLater(Request request) {
    co_await engine::wait::RealSeconds(kSpawnDelaySeconds);
    // The bundle moves into Init's by-value parameter and from there back into pack_. The
    // coroutine does not suspend in between, so it is back in its field before the next wait.
    Init(std::move(pack_), std::move(request.onClose), request.shouldClaim, request.canShowAds,
         std::move(request.adsName), request.skin, request.shouldPlayReward);
}

// Loads the layout and ties its objects to the fields. On false, built_ stays false and Init goes
// straight to the payout. A second call after success returns at once, since repeating the work
// would add the listeners again.
bool RewardPanel::Build() {
    if (built_) {
        return true;
    }
    const auto layout = engine().assets().Load(kLayout);
    if (!layout) {
        engine::Log::Error("the reward panel's layout ", kLayout, " is missing");
        return false;
    }
    engine::UiLayout::BuildInto(gameObject(), layout->text);
    if (!gameObject().GetComponent<engine::Canvas>()) {
        gameObject().AddComponent<engine::Canvas>();
    }
    gameObject().GetComponent<engine::Canvas>()->sortOrder = kSortOrder;
    // Logs a missing path without stopping; the check comes after all these lookups, so one run
    // reports every gap among them.
    auto find = [this](const char* path) {
        engine::GameObject* object = gameObject().FindChild(path);
        if (!object) {
            engine::Log::Error("the reward panel has no '", path, "'");
        }
        return object;
    };
    engine::GameObject* states = find(kStates);
    engine::GameObject* box = find(kBoxState);
    engine::GameObject* lootBox = find(kLootBox);
    engine::GameObject* watch = find(kWatchAdButton);
    engine::GameObject* claim = find(kClaimButton);
    for (int row = 0; row < 2; ++row) {
        if (engine::GameObject* object = find(kRows[row])) {
            rows_[static_cast<std::size_t>(row)] = *object;
        }
    }
    if (!states || !box || !lootBox || !watch || !claim || !rows_[0] || !rows_[1]) {
        return false;
    }
    // The machine shows its first state (the box) as it wakes.
    machine_ = states->GetComponent<engine::ScreenMachine>();
    if (!machine_) {
        machine_ = states->AddComponent<engine::ScreenMachine>();
    }
    boxGroup_ = box->GetComponent<engine::CanvasGroup>();
    lootBox_ = lootBox->GetComponent<engine::Image>();
    watchAdButton_ = watch->GetComponent<engine::Button>();
    claimButton_ = claim->GetComponent<engine::Button>();
    // The elements all start under the first row, and ShowRewards moves some to the second. The
    // name carries the slot number, so slot 3 is "Element_3". One missing element fails the build,
    // because ShowRewards dereferences them without a check.
    for (int slot = 0; slot < kPackSlots; ++slot) {
        const std::string name = "Element_" + std::to_string(slot);
        engine::GameObject* element = rows_[0]->FindChild(name);
        if (!element) {
            engine::Log::Error("the reward panel has no '", name, "'");
            return false;
        }
        RewardElement* component = element->GetComponent<RewardElement>();
        if (!component) {
            component = &element->AddComponent<RewardElement>();
        }
        elements_[static_cast<std::size_t>(slot)] = *component;
    }
    if (!machine_ || !boxGroup_ || !lootBox_ || !watchAdButton_ || !claimButton_) {
        engine::Log::Error(
            "the reward panel's layout lacks a state machine, group, image or button");
        return false;
    }
    // A missing title or label is tolerated, unlike the objects above: the loop passes over it.
    auto& words = engine().system<engine::Localization>();
    for (const auto& [path, key, english] : {std::tuple{kTitle, "reward_title", "Rewards!"},
                                             std::tuple{kClaimLabel, "claim", "Claim"}}) {
        if (engine::GameObject* object = gameObject().FindChild(path)) {
            if (auto* text = object->GetComponent<engine::Text>()) {
                text->text = words.Get(key, english);
            }
        }
    }
    // The listeners hold a reference that can be tested instead of a bare this, so a click that
    // finds the panel gone does nothing.
    engine::Ref<RewardPanel> self(*this);
    watchAdButton_->onClick
        .AddListener([self] {
            if (RewardPanel* panel = self.get()) {
                panel->OnClickWatchAd();
            }
        })
        .Release();  // the buttons are the panel's children: they go with it
    claimButton_->onClick
        .AddListener([self] {
            if (RewardPanel* panel = self.get()) {
                panel->OnClickReceiveReward();
            }
        })
        .Release();
    // Set after the last early return, so that built_ implies that the references above were
    // found.
    built_ = true;
    return true;
}

void RewardPanel::Init(Pack pack, std::function<void()> onClose, bool shouldClaim, bool canShowAds,
                       std::string adsName_, int skin, bool shouldPlayReward) {
    // The state is filled in before Build, because a failed build goes straight to the payout,
    // which reads the bundle, the multiplier, the claim flag and the close action.
    pack_ = std::move(pack);
    onClose_ = std::move(onClose);
    adsName = std::move(adsName_);
    hasClaimReward_ = !shouldClaim;
    multiplier_ = 1;
    if (!Build()) {
        // Without its screen the panel cannot be shown: the bundle is still paid and the caller
        // still hears of the close.
        OnClickReceiveReward();
        return;
    }
    GameServices& services = engine().system<GameServices>();
    // Readiness is read once, here: an advert that becomes ready later is not offered on this
    // panel.
    const bool offer = canShowAds && services.ads().IsRewardedReady(adsName);
    if (offer) {
        services.analytics().LogEvent("ad_show", {{"placement", adsName}});
    } else {
        watchAdButton_->gameObject().SetActive(false);
        CentreClaimButton();
    }
    watchAdButton_->SetInteractable(offer);
    for (const auto& row : rows_) {
        row->SetActive(false);
    }
    // The rows are filled while the box is still on show, so they are in place when the state
    // switches.
    ShowRewards();
    StartRoutine(OpenBox(shouldPlayReward, skin));
}

// Used once the advert button is hidden and Claim stands alone. Only x changes, so the button
// keeps its height from the layout.
void RewardPanel::CentreClaimButton() {
    if (auto* rect = claimButton_->gameObject().GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.x = 0;
    }
}

engine::Routine RewardPanel::OpenBox(bool shouldPlayReward, int skin) {
    if (shouldPlayReward) {
        co_await engine::wait::RealSeconds(kSkinDelaySeconds);
        skin_ = std::to_string(skin);
        ShowBox(false);
        // The closed box sways while it waits to open.
        auto& tweens = engine().system<engine::Tweens>();
        constexpr int kSways = 5;
        // Five sways of two halves fill the wait, at 2.5 / 10 = 0.25 s a half. Sway i squashes the
        // box from 0.5 * i and restores it from 0.5 * i + 0.25, so the last one ends at 2.5 s,
        // just as the box opens.
        const double sway = kBoxShowSeconds / (2 * kSways);
        for (int i = 0; i < kSways; ++i) {
            tweens.ScaleTo(lootBox_->gameObject(), {1.08f, 0.94f, 1}, sway)
                .SetDelay(2 * i * sway)
                .SetEase(engine::Ease::InOutQuad)
                .SetUnscaled();
            tweens.ScaleTo(lootBox_->gameObject(), {1, 1, 1}, sway)
                .SetDelay((2 * i + 1) * sway)
                .SetEase(engine::Ease::InOutQuad)
                .SetUnscaled();
        }
        co_await engine::wait::RealSeconds(kBoxShowSeconds);
        ShowBox(true);
        co_await engine::wait::RealSeconds(kAfterOpenSeconds);
    } else {
        // With the group transparent, ShowBox still marks the box as open but leaves out the sound
        // and the pop.
        boxGroup_->alpha = 0;
        co_await engine::wait::RealSeconds(kSkinDelaySeconds);
        ShowBox(true);
    }
    machine_->SwitchState(kRewardStateIndex);
}

void RewardPanel::ShowBox(bool open) {
    // The quiet path of OpenBox does not set skin_, so its sprite becomes "loot_box_2_open".
    if (skin_.empty()) {
        skin_ = "2";
    }
    lootBox_->sprite = "loot_box_" + skin_ + (open ? "_open" : "");
    // The sprite is set on each call, but the sound and the pop belong to the first opening only.
    if (open && !boxOpen_) {
        boxOpen_ = true;
        if (boxGroup_->alpha > 0) {
            if (AudioController* audio = AudioController::Instance(engine())) {
                audio->PlaySfx(boxOpenClip);
            }
            lootBox_->gameObject().transform().SetLocalScale({0.8f, 0.8f, 1});
            engine()
                .system<engine::Tweens>()
                .ScaleTo(lootBox_->gameObject(), {1, 1, 1}, 0.3)
                .SetEase(engine::Ease::OutBack)
                .SetUnscaled();
        }
    }
}

void RewardPanel::ShowRewards() {
    if (!built_) {
        return;
    }
    // This runs again when an advert doubles the bundle, so it first hides all the elements and
    // then shows those that have an amount.
    for (const auto& element : elements_) {
        element->gameObject().SetActive(false);
    }
    const std::vector<Shown> parts = ShownParts(pack_);
    const std::size_t n = parts.size();
    // Up to four parts stay in one row. From five on, the first row takes half, rounded down: five
    // split into 2 and 3, eight into 4 and 4.
    const std::size_t firstRowCount = n < kRowSplit ? n : n / 2;
    for (std::size_t i = 0; i < n; ++i) {
        RewardElement& element = *elements_[static_cast<std::size_t>(parts[i].slot)];
        element.Init(AmountText(parts[i].slot, parts[i].amount * multiplier_));
        const bool second = i >= firstRowCount;
        engine::GameObject& row = *rows_[second ? 1 : 0];
        const std::size_t index = second ? i - firstRowCount : i;
        const std::size_t count = second ? n - firstRowCount : firstRowCount;
        if (element.gameObject().parent() != &row) {
            element.gameObject().SetParent(&row, false);
        }
        // Sibling order mirrors the order on screen, and RowSlots depends on it to read a row from
        // left to right.
        element.gameObject().SetSiblingIndex(static_cast<int>(index));
        if (auto* rect = element.gameObject().GetComponent<engine::RectTransform>()) {
            // Centres the row on x = 0: three elements sit at -170, 0 and 170, two at -85 and 85.
            const float offset = static_cast<float>(index) - (static_cast<float>(count) - 1) / 2;
            rect->anchoredPosition = {offset * kElementStep, 0};
        }
        if (index == 0) {
            // Has to follow Init, which turns the plus sign back on at each layout.
            element.HidePlusSign();
        }
    }
    rows_[1]->SetActive(n >= kRowSplit);
    rows_[0]->SetActive(true);
}

void RewardPanel::OnClickWatchAd() {
    if (!built_ || adUsed_ || closing_ || !isAdOffered()) {
        return;
    }
    // Set before the advert starts and not cleared afterwards, so even an advert that ends without
    // a reward uses up the offer.
    adUsed_ = true;
    watchAdButton_->gameObject().SetActive(false);
    CentreClaimButton();
    engine::Ref<RewardPanel> self(*this);
    // The result may arrive after the panel has gone, so the callback goes through the reference
    // and drops the result if nothing is left.
    engine().system<GameServices>().ads().ShowRewarded(adsName, [self](AdResult result) {
        if (RewardPanel* panel = self.get()) {
            panel->OnAdResult(result);
        }
    });
}

void RewardPanel::OnAdResult(AdResult result) {
    // Closed early or not shown: the bundle stays as it was and Claim still takes it.
    if (result != AdResult::Rewarded || closing_) {
        return;
    }
    StartAsyncRoutine(DoubleNextFrame());
}

engine::Routine RewardPanel::DoubleNextFrame() {
    co_await engine::wait::NextFrame();
    // Claim may have been pressed during the wait. The bundle has then been paid at the single
    // amount and must not be redrawn or reported as doubled.
    if (closing_ || multiplier_ != 1) {
        co_return;
    }
    engine().system<GameServices>().analytics().LogEvent("ad_viewed", {{"placement", adsName}});
    // From here on the labels and the payout both use 2: 25 gems show as "x50" and 50 are
    // credited.
    multiplier_ = 2;
    ShowRewards();
}

void RewardPanel::OnClickReceiveReward() {
    if (closing_) {
        return;
    }
    // Raised before anything else runs, so that a call made below cannot come back in here and
    // start a second claim.
    closing_ = true;
    if (!hasClaimReward_) {
        ClaimReward();
        hasClaimReward_ = true;
    }
    // Sent after the credit so that listeners read the new balances, and also when the caller had
    // credited the bundle beforehand.
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
    if (built_) {
        SpawnClaimEffect();
    }
    Close();
}

void RewardPanel::Close() {
    if (onClose_) {
        // The action leaves the field before it runs, so a nested Close cannot run it twice. An
        // exception from it is logged and stops here, because the panel still has to be destroyed.
        auto action = std::move(onClose_);
        onClose_ = nullptr;
        try {
            action();
        } catch (const std::exception& error) {
            engine::Log::Error("the reward panel's close action failed: ", error.what());
        } catch (...) {
            engine::Log::Error("the reward panel's close action failed");
        }
    }
    engine().Destroy(&gameObject());
}

// Does not look at hasClaimReward_ itself: OnClickReceiveReward and OnDestroy test and set that
// flag around the call, and this keeps the payout to one.
void RewardPanel::ClaimReward() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        engine::Log::Error("no save to credit the reward bundle '", pack_.id, "' to");
        return;
    }
    // Widened so that the products below are computed in 64 bits; energy and boosts are narrowed
    // again through Clamp32.
    const std::int64_t m = multiplier_;
    if (pack_.gem > 0) {
        data->AddGem(pack_.gem * m);
        LogEarn(engine(), "gem", pack_.id, pack_.gem * m);
    }
    if (pack_.coin > 0) {
        data->AddCoin(pack_.coin * m);
        LogEarn(engine(), "coin", pack_.id, pack_.coin * m);
    }
    if (pack_.unlimitedHeartTime > 0) {
        // The setter restamps the unlimited time: what has run down since the last stamp is
        // charged first, so the grant never gives back time already used.
        energy::RunDownUnlimited(*data, data->NowStamp());
        const std::int64_t left = data->UnlimitedHeartDuration();
        // The grant extends what is left: 600 s remaining plus 1200 s at a multiplier of 2 makes
        // 3000 s.
        data->SetUnlimitedHeartDuration(Clamp32(left + pack_.unlimitedHeartTime * m));
    }
    const std::size_t count = std::min(pack_.items.size(), pack_.amounts.size());
    for (std::size_t k = 0; k < count; ++k) {
        if (pack_.amounts[k] > 0) {
            data->AddBoost(pack_.items[k], Clamp32(pack_.amounts[k] * m));
        }
    }
    data->SaveData();
}

void RewardPanel::SpawnClaimEffect() {
    // Gems, coins and energy send a fixed number of icons, whatever the amount or the multiplier.
    if (pack_.gem > 0) {
        SpawnEffect(kGemSlot, 4);
    }
    if (pack_.coin > 0) {
        SpawnEffect(kCoinSlot, 13);
    }
    if (pack_.unlimitedHeartTime > 0) {
        SpawnEffect(kHeartSlot, 7);
    }
    // Merged parts make each boost launch once from its element. Its icon count follows the amount
    // up to 20: 3 doubled send 6 icons, 15 doubled send 20.
    for (const Shown& part : ShownParts(pack_)) {
        if (part.slot != kGemSlot && part.slot != kCoinSlot && part.slot != kHeartSlot) {
            SpawnEffect(part.slot,
                        static_cast<int>(std::min<std::int64_t>(part.amount * multiplier_, 20)));
        }
    }
}

void RewardPanel::SpawnEffect(int slot, int count) {
    if (!built_ || slot < 0 || slot >= kPackSlots || count <= 0) {
        return;
    }
    const RewardElement* element = elements_[static_cast<std::size_t>(slot)].get();
    const auto* rect =
        element ? element->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    // Taken in canvas coordinates, because the icons live on another canvas than the element.
    const engine::Vec2 from = rect->CanvasRect().center();
    // One canvas carries every icon of this panel's claim.
    if (!effect_) {
        engine::GameObject& created = PanelScene(engine()).CreateRoot(kEffectName);
        created.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
        effect_ = created;
    }
    engine::GameObject& root = *effect_;
    auto* effect = root.GetComponent<ClaimEffect>();
    if (!effect) {
        effect = &root.AddComponent<ClaimEffect>();
    }
    auto& tweens = engine().system<engine::Tweens>();
    engine::Random& random = engine().random();
    double longest = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& prop = root.CreateChild("Prop_" + std::to_string(slot));
        prop.AddComponent<engine::RectTransform>().Place({0, 0}, kPropSize, from);
        auto& image = prop.AddComponent<engine::Image>();
        image.sprite = PackSlotIcon(slot);
        image.preserveAspect = true;
        // The icons are still flying when the panel has closed, so they must not catch clicks
        // meant for what lies below.
        image.raycastTarget = false;
        // Each of the two legs lasts this long: 0.5 s for the first icon, 1.22 s for the
        // thirteenth. The icons therefore land one after another, 0.12 s apart.
        const double move = 0.5 + 0.06 * i;
        const engine::Vec3 scattered{from.x + random.Range(-kScatterUnits, kScatterUnits) * kUnit,
                                     from.y + random.Range(-kScatterUnits, kScatterUnits) * kUnit,
                                     0};
        tweens.MoveTo(prop, scattered, move).SetEase(engine::Ease::OutStrong).SetUnscaled();
        engine::Ref<engine::GameObject> held(prop);
        // The panel is destroyed before the icon lands, so the clip name and the engine are
        // captured by themselves and not through this.
        const std::string clip = rewardClip;
        engine::Engine* owner = &engine();
        tweens.MoveTo(prop, {scattered.x, scattered.y - kRiseUnits * kUnit, 0}, move)
            .SetDelay(move)
            .SetEase(engine::Ease::InOutQuad)
            .SetUnscaled()
            .OnComplete([held, clip, owner] {
                if (engine::GameObject* landed = held.get()) {
                    if (AudioController* audio = AudioController::Instance(*owner)) {
                        audio->PlaySfx(clip);
                    }
                    owner->Destroy(landed);
                }
            });
        // The fade ends together with the flight, as (0.6 + 0.06 * i) + (0.4 + 0.06 * i) equals 2
        // * move. The first icon fades from 0.6 s to 1.0 s.
        tweens.FadeTo(image, 0, 0.4 + 0.06 * i).SetDelay(0.6 + 0.06 * i).SetUnscaled();
        longest = std::max(longest, 2 * move);
    }
    // The extra 0.1 s lets the last icon land and play its sound before the canvas goes.
    effect->EndAfter(longest + 0.1);
}

bool RewardPanel::isShowingRewards() const {
    const engine::ScreenMachine* machine = machine_.get();
    return machine && machine->currentIndex() == kRewardStateIndex;
}

// A hidden button and a disabled one both count as no offer, and so does a panel not yet built,
// whose reference is empty.
bool RewardPanel::isAdOffered() const {
    const engine::Button* button = watchAdButton_.get();
    return button && button->gameObject().activeSelf() && button->interactable();
}

std::vector<int> RewardPanel::RowSlots(int row) const {
    std::vector<int> out;
    if (row < 0 || row > 1 || !rows_[static_cast<std::size_t>(row)] ||
        !rows_[static_cast<std::size_t>(row)]->activeSelf()) {
        return out;
    }
    const engine::GameObject& rowObject = *rows_[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < rowObject.childCount(); ++i) {
        const engine::GameObject& child = rowObject.child(i);
        // The first row also keeps the hidden elements of slots that have no amount.
        if (!child.activeSelf()) {
            continue;
        }
        for (int slot = 0; slot < kPackSlots; ++slot) {
            const RewardElement* element = elements_[static_cast<std::size_t>(slot)].get();
            if (element && &element->gameObject() == &child) {
                out.push_back(slot);
            }
        }
    }
    return out;
}

// Returns the element's own text, so the multiplier is already in it; before Build there is no
// element and the result is empty.
std::string RewardPanel::ShownAmount(int slot) const {
    if (slot < 0 || slot >= kPackSlots) {
        return {};
    }
    const RewardElement* element = elements_[static_cast<std::size_t>(slot)].get();
    return element && element->gameObject().activeSelf() ? element->amount() : std::string();
}

bool RewardPanel::PlusSignShown(int slot) const {
    if (slot < 0 || slot >= kPackSlots) {
        return false;
    }
    const RewardElement* element = elements_[static_cast<std::size_t>(slot)].get();
    return element && element->plusSignShown();
}

void RewardPanel::OnDestroy() {
    // Gone without a claim (the application quits, the scene goes): the bundle is still paid,
    // once, with the multiplier reached so far.
    if (!hasClaimReward_) {
        // Only the payout happens on this path, without the close action, the data message or the
        // icons.
        hasClaimReward_ = true;
        ClaimReward();
    }
}

}  // namespace velmora
