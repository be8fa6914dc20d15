/*
 * Offers a repeating week of reward bundles as a queued pop-up, with its progress kept in the
 * settings. ShouldOpenDailyReward decides from the unlock level and the day and date of the last
 * claim, and Spawn builds the panel. Once the panel is shown, Awake binds the cells and the claim
 * button, and OnEnable empties the currency bar and fills the cells. A claim writes the settings
 * first, gives the currency bar back, then starts a routine that hides the window and passes the
 * bundle to a RewardPanel.
 */
#include "screens/economy/daily_reward.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/audio_controller.hpp"
#include "core/queue_popup.hpp"
#include "core/widgets/currency_bar_link.hpp"
#include "data/data_controller.hpp"
#include "data/level_state.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/settings/settings.hpp"
#include "engine/time/date_time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "screens/economy/reward_panel.hpp"

namespace velmora {

namespace {

constexpr const char* kWindow = "Window";
constexpr const char* kDim = "Dim";
constexpr const char* kDayPath = "Window/Days/Day_";  // + the day's number, 1..7
constexpr const char* kClaimButton = "Window/ClaimButton";
constexpr const char* kTitle = "Window/Header/Title";
constexpr const char* kClaimLabel = "Window/ClaimButton/Label";
// The level whose pass opens the daily reward: the tenth of the first hotel.
constexpr int kUnlockHotel = 1;
constexpr int kUnlockLevel = 10;
// Canvas units between the centres of a cell's slots: as wide as the cell allows, at most this.
constexpr float kMaxSlotStep = 72;
constexpr float kCellMargin = 12;  // canvas units kept clear at each side of a cell

struct Content {
    int slot;
    std::string amount;
};

// What a day cell shows of its bundle, in order: gems, coins, unlimited minutes, then boosts.
std::vector<Content> CellContents(const Pack& bundle) {
    // The order also sets priority: Init fills slots from the front and drops what does not fit,
    // so boosts are the first to go.
    std::vector<Content> out;
    if (bundle.gem > 0) {
        out.push_back({kGemSlot, "x" + std::to_string(bundle.gem)});
    }
    if (bundle.coin > 0) {
        out.push_back({kCoinSlot, "x" + std::to_string(bundle.coin)});
    }
    if (bundle.unlimitedHeartTime > 0) {
        // The time is held in seconds and cut to whole minutes: 1800 and 1859 both show as "30m".
        out.push_back({kHeartSlot, std::to_string(bundle.unlimitedHeartTime / 60) + "m"});
    }
    // The two lists are read in parallel, so the shorter one sets the end and an item without an
    // amount is not shown.
    const std::size_t count = std::min(bundle.items.size(), bundle.amounts.size());
    for (std::size_t k = 0; k < count; ++k) {
        if (bundle.amounts[k] > 0) {
            out.push_back({PackSlotOf(bundle.items[k]), "x" + std::to_string(bundle.amounts[k])});
        }
    }
    return out;
}

std::string Localized(engine::Engine& engine, const std::string& key, const std::string& english) {
    return engine.system<engine::Localization>().Get(key, english);
}

void SetText(engine::GameObject& root, const char* path, std::string value) {
    engine::GameObject* object = root.FindChild(path);
    if (auto* text = object ? object->GetComponent<engine::Text>() : nullptr) {
        text->text = std::move(value);
    }
}

// The day to claim next, kept to 0..6: a damaged setting is logged and never skips the week
// past its end.
int ReadProgress(engine::Engine& engine) {
    // Only the returned value is clamped; the setting keeps its number until a claim overwrites
    // it. A stored 9 reads as 6, and the claim that follows writes 0.
    const int stored = engine.settings().GetInt(DailyRewardController::kProgressKey, 0);
    const int progress = std::clamp(stored, 0, DailyRewardController::kDays - 1);
    if (progress != stored) {
        engine::Log::Warn("setting ", DailyRewardController::kProgressKey, " ", stored,
                          " is out of range: read as ", progress);
    }
    return progress;
}

}  // namespace

// DailyRewardElement

void DailyRewardElement::Init(int index, const Pack& bundle, int progress) {
    index_ = index;
    engine::GameObject& cell = gameObject();
    SetText(cell, "DayLabel", [&] {
        std::string label = Localized(engine(), "daily_reward_day", "Day {0}");
        if (const auto at = label.find("{0}"); at != std::string::npos) {
            label.replace(at, 3, std::to_string(index + 1));
        }
        return label;
    }());
    engine::GameObject* slots = cell.FindChild("Slots");
    const std::vector<Content> contents = CellContents(bundle);
    const std::size_t slotCount = slots ? slots->childCount() : 0;
    const std::size_t shown = std::min(slotCount, contents.size());
    const auto* cellRect = cell.GetComponent<engine::RectTransform>();
    const float width = cellRect ? cellRect->size().x - 2 * kCellMargin : kMaxSlotStep;
    // The usable width is shared evenly up to kMaxSlotStep, and the test on shown avoids a
    // division by zero. A cell 150 wide leaves 126: three slots get 42 each, a single slot gets
    // the cap of 72.
    const float step =
        shown > 0 ? std::min(kMaxSlotStep, width / static_cast<float>(shown)) : kMaxSlotStep;
    for (std::size_t k = 0; k < slotCount; ++k) {
        engine::GameObject& slot = slots->child(k);
        slot.SetActive(k < shown);
        if (k >= shown) {
            continue;
        }
        if (auto* rect = slot.GetComponent<engine::RectTransform>()) {
            // Offsets are symmetric about zero: two slots sit at -0.5 and 0.5 steps, three at -1,
            // 0 and 1.
            const float offset = static_cast<float>(k) - (static_cast<float>(shown) - 1) / 2;
            rect->anchoredPosition.x = offset * step;
            rect->sizeDelta.x = step;
        }
        if (engine::GameObject* amount = slot.FindChild("Amount")) {
            if (auto* rect = amount->GetComponent<engine::RectTransform>()) {
                rect->sizeDelta.x = step - 4;
            }
        }
        if (engine::GameObject* icon = slot.FindChild("Icon")) {
            if (auto* image = icon->GetComponent<engine::Image>()) {
                image->sprite = PackSlotIcon(contents[k].slot);
            }
        }
        SetText(slot, "Amount", contents[k].amount);
    }
    // With progress 3, cells 0 to 2 have the tick and cell 3 the glow. After the seventh claim
    // progress is 0 again, so a new week starts with no ticks.
    if (engine::GameObject* tick = cell.FindChild("Tick")) {
        tick->SetActive(index < progress);
    }
    if (engine::GameObject* glow = cell.FindChild("Glow")) {
        glow->SetActive(index == progress);
    }
}

bool DailyRewardElement::ticked() const {
    const engine::GameObject* tick = gameObject().FindChild("Tick");
    return tick && tick->activeSelf();
}

bool DailyRewardElement::highlighted() const {
    const engine::GameObject* glow = gameObject().FindChild("Glow");
    return glow && glow->activeSelf();
}

std::vector<std::string> DailyRewardElement::ShownContents() const {
    std::vector<std::string> out;
    const engine::GameObject* slots = gameObject().FindChild("Slots");
    // The test on slots sits in the loop condition, so a cell without that child yields an empty
    // list. Inactive slots are left out because Init does not clear their text.
    for (std::size_t k = 0; slots && k < slots->childCount(); ++k) {
        const engine::GameObject& slot = slots->child(k);
        const engine::GameObject* amount = slot.FindChild("Amount");
        const auto* text = amount ? amount->GetComponent<engine::Text>() : nullptr;
        if (slot.activeSelf() && text) {
            out.push_back(text->text);
        }
    }
    return out;
}

// DailyRewardController

int DailyRewardController::Today(engine::Engine& engine) {
    return engine.time().LocalNow().DayOfYear();
}

int DailyRewardController::TodayKey(engine::Engine& engine) {
    const engine::DateTime now = engine.time().LocalNow();
    // Two decimal places each for month and day make integer order match calendar order, which
    // ClockBeforeLastClaim relies on.
    return now.Year() * 10000 + now.Month() * 100 + now.Day();
}

namespace {

// Whether the wall clock reads a date before the last claim's (set back since).
bool ClockBeforeLastClaim(engine::Engine& engine) {
    // The comparison is strict: the date of the last claim itself passes here and is turned away
    // by the kLastDayKey test instead. With no claim recorded the result is false.
    const engine::Settings& settings = engine.settings();
    return settings.HasKey(DailyRewardController::kLastDateKey) &&
           DailyRewardController::TodayKey(engine) <
               settings.GetInt(DailyRewardController::kLastDateKey, 0);
}

}  // namespace

bool DailyRewardController::ShouldOpenDailyReward(engine::Engine& engine) {
    DataController* data = DataController::Instance(engine);
    if (!data || !data->gameData) {
        return false;
    }
    const LevelState* unlock = data->GetLevelById(kUnlockHotel, kUnlockLevel);
    if (!unlock || unlock->level <= 0) {
        return false;
    }
    // The default of -1 matches no day of the year, so a player without a claim is let through.
    // The first test stops a second claim on the same day; the second covers a clock moved back to
    // an earlier date.
    return engine.settings().GetInt(kLastDayKey, -1) != Today(engine) &&
           !ClockBeforeLastClaim(engine);
}

// The result is either empty or exactly kDays long, since extra bundles are cut off, so callers
// may index by day after checking only for empty. A std::exception thrown while parsing is logged
// and becomes the empty result.
std::vector<Pack> DailyRewardController::LoadBundles(engine::Engine& engine) {
    const auto document = engine.assets().Load(kDocument);
    if (!document) {
        engine::Log::Error("the daily reward's bundles \"", kDocument, "\" are missing");
        return {};
    }
    try {
        std::vector<Pack> bundles = ParsePacks(document->text);
        if (bundles.size() < static_cast<std::size_t>(kDays)) {
            engine::Log::Error("\"", kDocument, "\" has ", bundles.size(), " bundles for ", kDays,
                               " days");
            return {};
        }
        bundles.resize(kDays);
        return bundles;
    } catch (const std::exception& error) {
        engine::Log::Error("\"", kDocument, "\": ", error.what());
        return {};
    }
}

DailyRewardController& DailyRewardController::Spawn(engine::Engine& engine) {
    engine::Scene* active = engine.scenes().activeScene();
    engine::Scene& scene = active ? *active : engine.scenes().persistentScene();
    engine::GameObject& root = scene.CreateRoot(kObjectName);
    if (const auto layout = engine.assets().Load(kLayout)) {
        engine::UiLayout::BuildInto(root, layout->text);
    } else {
        engine::Log::Error("the daily reward's layout ", kLayout, " is missing");
        root.AddComponent<engine::RectTransform>().Stretch();
    }
    // The queue hides the panel until its turn; the controller wakes when it is shown.
    root.AddComponent<QueuePopup>();
    return root.AddComponent<DailyRewardController>();
}

void DailyRewardController::Awake() {
    if (!gameObject().GetComponent<engine::Animator>()) {
        auto& animator = gameObject().AddComponent<engine::Animator>();
        animator.controller = "Panel";
        animator.unscaledTime = true;  // the pop-up freezes play
    }
    for (int day = 0; day < kDays; ++day) {
        // The cells are numbered from 1 and elements_ from 0, so Day_1 goes to entry 0. A missing
        // cell leaves its entry null, and Fill passes over it.
        const std::string path = kDayPath + std::to_string(day + 1);
        engine::GameObject* cell = gameObject().FindChild(path);
        if (!cell) {
            engine::Log::Error("the daily reward has no '", path, "'");
            continue;
        }
        auto* element = cell->GetComponent<DailyRewardElement>();
        elements_[static_cast<std::size_t>(day)] =
            element ? *element : cell->AddComponent<DailyRewardElement>();
    }
    SetText(gameObject(), kTitle, Localized(engine(), "daily_reward_title", "Daily reward"));
    SetText(gameObject(), kClaimLabel, Localized(engine(), "claim", "Claim"));
    engine::GameObject* claim = gameObject().FindChild(kClaimButton);
    auto* button = claim ? claim->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("the daily reward has no claim button");
        return;
    }
    engine::Ref<DailyRewardController> self(*this);
    button->onClick
        .AddListener([self] {
            if (DailyRewardController* panel = self.get()) {
                panel->OnClickClaim();
            }
        })
        .Release();  // the button is the panel's child
}

void DailyRewardController::OnEnable() {
    // Showing the panel again must not repeat this: ChangeToEmpty is matched by the one
    // ReturnToPrevious made on the claim, and a second call would leave the two unbalanced.
    if (shown_) {
        return;
    }
    shown_ = true;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play("Appear");
    }
    // The first opening offers the first day: it counts as claimed yesterday.
    if (engine().settings().GetInt(kLastDayKey, -1) == -1) {
        // On day 200 this stores 199, which differs from today and keeps the claim open; on day 1
        // it stores 0, which is neither a real day nor the -1 of a fresh save.
        engine().settings().SetInt(kLastDayKey, Today(engine()) - 1);
    }
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(openClip);
    }
    engine().system<CurrencyBarLink>().ChangeToEmpty();
    Fill();
}

void DailyRewardController::Fill() {
    const std::vector<Pack> bundles = LoadBundles(engine());
    const int progress = ReadProgress(engine());
    for (int day = 0; day < kDays; ++day) {
        DailyRewardElement* element = elements_[static_cast<std::size_t>(day)].get();
        if (element) {
            element->Init(day, bundles.empty() ? Pack{} : bundles[static_cast<std::size_t>(day)],
                          progress);
        }
    }
}

void DailyRewardController::OnClickClaim() {
    const int today = Today(engine());
    // claimed_ stops further clicks while the closing animation plays; the stored day stops a
    // panel still open after today's reward has been taken elsewhere.
    if (claimed_ || engine().settings().GetInt(kLastDayKey, -1) == today) {
        return;
    }
    // The clock can move back while the panel is open, so this test from ShouldOpenDailyReward is
    // repeated at the click.
    if (ClockBeforeLastClaim(engine())) {
        engine::Log::Warn("the daily reward was claimed on ",
                          engine().settings().GetInt(kLastDateKey, 0),
                          ", after the clock's date: nothing to claim");
        return;
    }
    const std::vector<Pack> bundles = LoadBundles(engine());
    if (bundles.empty()) {
        // Nothing to give: the day stays unclaimed and the queue moves on.
        claimed_ = true;
        engine().system<CurrencyBarLink>().ReturnToPrevious();
        engine().Destroy(&gameObject());
        return;
    }
    claimed_ = true;
    const int progress = ReadProgress(engine());
    // The local progress stays on the day being paid while the setting moves to the next, wrapping
    // 6 to 0. The claim is recorded before a reward panel exists, so ShouldOpenDailyReward refuses
    // a second offer today even if this panel vanishes while closing.
    engine().settings().SetInt(kProgressKey, (progress + 1) % kDays);
    engine().settings().SetInt(kLastDayKey, today);
    engine().settings().SetInt(kLastDateKey, TodayKey(engine()));
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play("Disappear");
    }
    engine().system<CurrencyBarLink>().ReturnToPrevious();
    // A non-empty result holds kDays bundles and progress is within 0..6, so the index is in
    // range. The bundle is passed by value because the routine outlives this function's local
    // vector.
    StartRoutine(ClaimThenReward(bundles[static_cast<std::size_t>(progress)]));
}

engine::Routine DailyRewardController::ClaimThenReward(Pack bundle) {
    co_await engine::wait::RealSeconds(kCloseSeconds);
    // The days go; the bundle's panel brings its own shade.
    for (const char* part : {kWindow, kDim}) {
        if (engine::GameObject* object = gameObject().FindChild(part)) {
            object->SetActive(false);
        }
    }
    // The daily panel holds the pop-up queue until the bundle's own panel has gone: closed by
    // its claim, or gone unclaimed (it pays as it goes) with the scene under it.
    engine::Ref<engine::GameObject> self(gameObject());
    // The callback may run after this component is gone, so it carries the engine pointer itself
    // and reaches the panel only through the Ref it checks.
    engine::Engine* owner = &engine();
    engine::Ref<RewardPanel> reward(RewardPanel::SpawnPanel(
        engine(), std::move(bundle), false,
        [self, owner] {
            if (engine::GameObject* panel = self.get()) {
                owner->Destroy(panel);
            }
        },
        true, true, "x2Lobby", 2));
    // The Ref turns null once the reward panel is destroyed, whether it was claimed or went with
    // its scene. The Destroy that follows covers an end in which the callback has not already
    // removed this panel.
    co_await engine::wait::Until([reward] { return !reward; });
    engine().Destroy(&gameObject());
}

}  // namespace velmora
