/*
 * Runs the upgrade screen: builds a hotel's grid of buttons, shows the selected item's stats and
 * price, and takes coins, gems or an advert to start or shorten an upgrade. A routine started on
 * enable builds the grid, puts up the currency display and makes the first selection; upgrade,
 * finish and advert presses are ignored until it ends. SelectElement draws the details of
 * currentElement, and Update keeps the countdown and finish price current. The time left is asked
 * from the upgrade clock each time, so no counter is kept here.
 */
#include "screens/lobby/upgrade_panel_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>

#include "ads/interstitial_policy.hpp"
#include "core/utils.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/material.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/economy/no_coin_panel.hpp"
#include "screens/lobby/upgrade_clock.hpp"
#include "screens/lobby/upgrade_element.hpp"
#include "screens/lobby/upgrade_layout.hpp"

namespace velmora {

namespace {

constexpr const char* kCurrencyDisplay = "CoinGemState";  // coins and gems over the screen
constexpr const char* kShopState = "ShopState";
constexpr const char* kEmptyText = "UpgradePanel/Window/Details/Empty";

// An empty reference, or one whose object is gone, is skipped. A layout that lacks a part
// therefore only loses that part on screen.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) {
        live->SetActive(shown);
    }
}

void SetLabel(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* live = text.get()) {
        live->text = std::move(value);
    }
}

// Only sizeDelta.x changes, so the bar keeps its height and place. Negative widths are drawn as
// zero.
void SetWidth(engine::Image* image, float width) {
    if (!image) {
        return;
    }
    if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) {
        rect->sizeDelta.x = std::max(0.0f, width);
    }
}

// The list is indexed by the current level, so the entry is the cost of leaving that level. With
// prices {0, 100, 250}, level 1 gives 100 and level 3 gives 0. A negative entry also counts as 0,
// so a price can never add currency.
std::int32_t PriceAt(const std::vector<std::int32_t>& prices, int level) {
    return level >= 0 && static_cast<std::size_t>(level) < prices.size()
               ? std::max(0, prices[static_cast<std::size_t>(level)])
               : 0;
}

// Rounds up, so a started unit of kSecondsPerFinishGem costs a whole gem: one and a half units
// left cost 2. A running upgrade therefore costs at least 1 gem to finish, and 0 means nothing is
// running.
std::int32_t FinishGemsFor(double secondsLeft) {
    return secondsLeft > 0 ? static_cast<std::int32_t>(
                                 std::ceil(secondsLeft / UpgradePanelState::kSecondsPerFinishGem))
                           : 0;
}

}  // namespace

void UpgradePanelState::Awake() {
    LevelPanelState::Awake();
    // The handlers are bound by path under this object, so the layout's children must already
    // exist when Awake runs.
    OnClick("UpgradePanel/Window/CloseButton", &UpgradePanelState::OnClickClose);
    OnClick("UpgradePanel/Window/Details/UpgradeBtnPanel/UpgradeButton",
            &UpgradePanelState::OnClickUpgrade);
    OnClick("UpgradePanel/Window/Details/UpgradeBtnFinishPanel/FinishButton",
            &UpgradePanelState::OnClickFinish);
    OnClick("UpgradePanel/Window/Details/UpgradeBtnFinishPanel/WatchAdButton",
            &UpgradePanelState::OnClickWatchAd);
}

// Flags left over from an earlier visit are cleared here, because a routine or an advert may have
// been cut off before it could clear them. The details stay hidden until Open has chosen an item.
void UpgradePanelState::OnEnable() {
    LevelPanelState::OnEnable();
    opened_ = false;
    upgrading_ = finishing_ = adRunning_ = false;
    lackedGems_ = false;
    tutorialItem_ = 0;
    // Real time since startup is never below zero, so -1 means that no press lock is active.
    lockedUntil_ = -1;
    Show(tutorialMark, false);
    HideDetails();
    StartRoutine(Open());
}

void UpgradePanelState::OnDisable() {
    opened_ = false;
    // currencyShown_ pairs each ChangeState made by Open with one ReturnToPreviousState. After a
    // normal close it is already false here, so the bar is not sent back twice.
    if (currencyShown_) {
        // Left without its close (the lobby switched panels): the bar still gets its display back.
        currencyShown_ = false;
        if (CurrencyState* bar = CurrencyState::Instance(engine())) {
            bar->ReturnToPreviousState();
        }
    }
}

// Opens in steps: fit and build the grid, wait, fill in the title and show the currency bar, wait,
// then select. The waits let frames pass, so managers and the screen size are read again after the
// first one.
engine::Routine UpgradePanelState::Open() {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    // The current level's chapter serves as the hotel id, and hotel 1 is used when no level is
    // known.
    const int hotel = levels && levels->currentLevel ? levels->currentLevel->chapter : 1;
    FitToScreen();
    // The grid is kept between visits to the same hotel. An empty list forces a new attempt, so a
    // build that failed earlier is tried again the next time the screen opens.
    if (hotel != currentWorldIndex || elements.empty()) {
        BuildLayout(hotel);
    }
    co_await engine::wait::RealSeconds(kStepSeconds);
    FitToScreen();
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const HotelData* data = hotels ? hotels->GetHotelDataById(hotel) : nullptr;
    SetLabel(hotelTittle, data ? Localized(data->hotelName, data->hotelName) : "");
    PlaySound(openClip);
    // This makes the first button current without drawing it; ChooseFirstSelection decides below
    // what is really shown.
    currentElement = elements.empty() ? engine::Ref<UpgradeElement>() : elements.front();
    if (CurrencyState* bar = CurrencyState::Instance(engine())) {
        bar->ChangeState(kCurrencyDisplay, true);
        currencyShown_ = true;
    }
    co_await engine::wait::RealSeconds(kStepSeconds);
    ChooseFirstSelection();
    // Set last, after the first selection, because the press handlers and Update rely on the
    // details being filled in.
    opened_ = true;
}

void UpgradePanelState::BuildLayout(int hotel) {
    engine::GameObject* parent = content.get();
    if (!parent) {
        MissingChild("content");
        return;
    }
    // All children of the content node are removed, not only the buttons listed in elements. The
    // list and currentElement are cleared with them so that neither refers to a button of the old
    // hotel.
    for (const engine::Ref<engine::GameObject>& old : parent->Children()) {
        engine().Destroy(old.get());
    }
    elements.clear();
    currentElement = {};
    // Recorded before the documents are loaded. If the template is missing, elements stays empty,
    // and it is that, not this index, which makes Open build again.
    currentWorldIndex = hotel;
    const UpgradeLayout layout = UpgradeLayout::Load(engine(), hotel);
    const auto templateDoc = engine().assets().Load("Scenes/Lobby/UpgradeElement");
    if (!templateDoc) {
        engine::Log::Warn("the upgrade button's layout Scenes/Lobby/UpgradeElement is missing");
        return;
    }
    for (std::size_t i = 0; i < layout.elements.size(); ++i) {
        const UpgradeLayoutElement& entry = layout.elements[i];
        // Built inactive so that the button wakes with its item already set.
        engine::GameObject& object =
            parent->CreateChild("Element_" + std::to_string(entry.id), false);
        engine::UiLayout::BuildInto(object, templateDoc->text);
        auto& element = object.AddComponent<UpgradeElement>();
        // elementID is the position in the layout and id is the item. Clicks carry elementID,
        // while prices, timers and recommendations go by id.
        element.elementID = static_cast<std::int32_t>(i);
        element.id = entry.id;
        element.idType = entry.idType;
        element.additionalIds = entry.additionalIds;
        element.additionalIdTypes = entry.additionalIdTypes;
        element.elementSprites = entry.elementSprites;
        element.adsName = adsName;
        element.box = engine::Ref<engine::Image>(object.GetComponent<engine::Image>());
        auto find = [&object](const char* path) {
            return engine::Ref<engine::GameObject>(object.FindChild(path));
        };
        auto text = [&object](const char* path) {
            engine::GameObject* child = object.FindChild(path);
            return engine::Ref<engine::Text>(child ? child->GetComponent<engine::Text>() : nullptr);
        };
        if (engine::GameObject* icon = object.FindChild("Icon")) {
            element.elementIcon = engine::Ref<engine::Image>(icon->GetComponent<engine::Image>());
        }
        element.elementName = text("NameBackground/Name");
        element.unlockText = text("UnlockText");
        element.pendingPanel = find("Pending");
        element.selection = find("Selection");
        element.nameBackground = find("NameBackground");
        element.recommmend = find("Recommend");
        element.upgradeEffect = find("Effect");
        element.lockIcon = find("Lock");
        // upgradeStars and upgradeLevels are filled together so that one index means the same star
        // in both. A star without a "Level" child still adds an entry, an empty one, which keeps
        // the two lists aligned.
        if (engine::GameObject* stars = object.FindChild("Stars")) {
            for (const engine::Ref<engine::GameObject>& star : stars->Children()) {
                element.upgradeStars.push_back(star);
                element.upgradeLevels.push_back(find(("Stars/" + star->name() + "/Level").c_str()));
            }
        }
        element.panel = engine::Ref<UpgradePanelState>(*this);
        elements.emplace_back(element);
        object.SetActive(true);
    }
    // No real width equals -1, so LayoutGrid places the new buttons even when the content is as
    // wide as it was for the previous hotel.
    gridWidth_ = -1;
    LayoutGrid();
}

// Runs every frame from Update, so the placements are written only when the screen changes between
// upright and wide. A square screen counts as wide. The grid is checked each time, since its width
// can change without a change of orientation.
void UpgradePanelState::FitToScreen() {
    if (const auto* screen = gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vec2 size = screen->size();
        const int upright = size.y > size.x ? 1 : 0;
        if (upright != upright_) {
            upright_ = upright;
            for (const OrientedRect& part : orientedRects) {
                if (engine::RectTransform* rect = part.rect.get()) {
                    // Both placements were recorded by the builder, so switching back restores the
                    // wide one exactly instead of deriving it from the current values.
                    const Placement& p = upright ? part.upright : part.wide;
                    rect->anchorMin = p.anchorMin;
                    rect->anchorMax = p.anchorMax;
                    rect->pivot = p.pivot;
                    rect->sizeDelta = p.sizeDelta;
                    rect->anchoredPosition = p.anchoredPosition;
                }
            }
        }
    }
    LayoutGrid();
}

void UpgradePanelState::LayoutGrid() {
    engine::GameObject* parent = content.get();
    auto* contentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!contentRect || elements.empty()) {
        return;
    }
    const float width = contentRect->size().x;
    // An exact comparison is enough here: an unchanged layout reports the same width, and any
    // difference should place the grid again. The width is stored only once there are buttons to
    // place, so an early call cannot block the first real one.
    if (width == gridWidth_) {
        return;
    }
    gridWidth_ = width;
    // As many columns as fit the width, centred, the cell the button template's size.
    constexpr float kGap = 14;
    const UpgradeElement* first = elements.front().get();
    const auto* firstRect =
        first ? first->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    const engine::Vec2 cell = firstRect ? firstRect->sizeDelta : engine::Vec2{124, 150};
    // N columns need N cells but only N - 1 gaps, hence the extra gap added to the width. With
    // width 700 and cells 124 wide, 714 / 138 gives 5 columns; they use 5 * 124 + 4 * 14 = 676,
    // which leaves a margin of 12 on each side. The minimum of 1 avoids a division by zero below
    // when the content is narrower than a cell.
    const int columns = std::max(1, static_cast<int>((width + kGap) / (cell.x + kGap)));
    const float used =
        static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * kGap;
    int rows = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        UpgradeElement* element = elements[i].get();
        auto* rect =
            element ? element->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        // A button without a rect is skipped but its index still counts, so its cell stays empty
        // and the later buttons keep their places.
        if (!rect) {
            continue;
        }
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        rows = row + 1;
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {(width - used) / 2 + static_cast<float>(column) * (cell.x + kGap),
                                  kGap / 2 + static_cast<float>(row) * (cell.y + kGap)};
    }
    // Half a gap lies before the first row and half after the last, so each row takes one cell and
    // one gap: two rows of 150 give 2 * 164 = 328. The scroll view uses this height as its content
    // size.
    contentRect->sizeDelta.y = static_cast<float>(rows) * (cell.y + kGap);
}

// Picks what the screen opens on: nothing on level id 1, otherwise the recommended item, and the
// first button when there is no recommendation or no button for it. The choices go through
// OnClickElement, so they act exactly like a tap on the button.
void UpgradePanelState::ChooseFirstSelection() {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const LevelData* level = levels ? levels->currentLevel.get() : nullptr;
    if (!level || level->id == 1) {
        // The hotel's first level: nothing is unlocked yet, so nothing is offered.
        currentElement = {};
        for (const engine::Ref<UpgradeElement>& element : elements) {
            if (UpgradeElement* live = element.get()) {
                live->Select(false);
            }
        }
        HideDetails();
        return;
    }
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const auto recommendation =
        hotels ? hotels->GetUpgradeProgress(level->chapter, level->id) : std::nullopt;
    if (!recommendation) {
        OnClickElement(0);
        return;
    }
    const auto [itemId, recommendLevel] = *recommendation;
    DataController* data = DataController::Instance(engine());
    const std::int32_t marker = itemId + recommendLevel;
    if (data && data->gameData) {
        std::vector<std::int32_t>& seen = data->gameData->tutorialsData;
        if (std::find(seen.begin(), seen.end(), marker) == seen.end()) {
            // Shown once per recommendation; the marker also ends the play button's detour here.
            seen.push_back(marker);
            data->SaveData();
            tutorialItem_ = itemId;
            Show(tutorialMark, true);
        }
    }
    bool selected = false;
    for (const engine::Ref<UpgradeElement>& element : elements) {
        // UpgradeLayout::Parse refuses duplicate ids, so at most one button matches.
        if (element && element->id == itemId) {
            OnClickElement(element->elementID);
            selected = true;
        }
    }
    if (!selected) {
        OnClickElement(0);  // the recommended item has no button of its own
    }
}

// Searches by the stored elementID instead of indexing, so an id out of range or a destroyed
// button gives null. This is why OnClickElement(0) does nothing on an empty grid.
UpgradeElement* UpgradePanelState::GetElement(int elementID) const {
    for (const engine::Ref<UpgradeElement>& element : elements) {
        if (UpgradeElement* live = element.get(); live && live->elementID == elementID) {
            return live;
        }
    }
    return nullptr;
}

void UpgradePanelState::OnClickElement(int elementID) {
    UpgradeElement* element = GetElement(elementID);
    if (!element) {
        return;
    }
    // currentElement has to be set before SelectElement, because FillStats reads the levels from
    // it and not from an argument. Refresh comes first so that the selection is drawn from the
    // button's refreshed state.
    currentElement = engine::Ref<UpgradeElement>(*element);
    element->Refresh();
    SelectElement(*element);
}

// Redraws the whole details area. The element passed in must be currentElement, otherwise the stat
// rows would show the levels of another item; each caller either sets it first or checks that it
// matches.
void UpgradePanelState::SelectElement(UpgradeElement& element) {
    SetLabel(machineTittle, element.ElementName());
    for (const engine::Ref<engine::GameObject>& row : statPanels) {
        Show(row, false);
    }
    // FillStats takes the next free row from this counter. Without the reset a second selection
    // would start after the rows of the first and soon show none.
    nextRow_ = 0;
    if (engine::GameObject* empty = gameObject().FindChild(kEmptyText)) {
        empty->SetActive(false);
    }
    const int level = element.Level();
    const int maxLevel = element.MaxLevel();
    Show(coinIcon, level < maxLevel);
    if (const HotelDataController* hotels = HotelDataController::Instance(engine())) {
        for (const StatRowSpec& row :
             StatRowsFor(*hotels, element.id, element.idType, element.additionalIds,
                         element.additionalIdTypes, maxLevel)) {
            FillStats(row);
        }
    }
    // ShowPrice must come before ShowRunning: it sets maxWaitTime, the length that the countdown
    // bar is measured against.
    ShowPrice(element);
    for (const engine::Ref<UpgradeElement>& other : elements) {
        if (UpgradeElement* live = other.get()) {
            // Every button is told, not just the chosen one, so the previous selection loses its
            // mark in the same pass.
            live->Select(live == &element);
        }
    }
    ShowRunning(element);
}

void UpgradePanelState::FillStats(const StatRowSpec& row) {
    // The row arrays hold kStatRows entries, so further specs are dropped here before they can
    // index past the end.
    if (nextRow_ >= kStatRows) {
        return;  // three rows at most
    }
    const auto i = static_cast<std::size_t>(nextRow_++);
    UpgradeElement* element = currentElement.get();
    const int level = element ? element->Level() : 1;
    const int maxLevel = element ? element->MaxLevel() : 1;
    Show(statPanels[i], true);
    SetLabel(statTexts[i], Localized(row.key, row.english));
    if (engine::Image* icon = icons[i].get()) {
        icon->sprite = StatIconSprite(row.icon);
    }
    // The bar's full width is its back's, which follows the row's width.
    if (engine::Image* bar = currentBar[i].get(); bar && bar->gameObject().parent()) {
        if (const auto* back = bar->gameObject().parent()->GetComponent<engine::RectTransform>()) {
            // The back's width as laid out now replaces the default, so bars stay in proportion
            // after the screen changes shape. Without a back, the last known width is used.
            upgradeBarWidthDefault = back->size().x;
        }
    }
    const StatRowView view = FillStatPanel(row.values, level, maxLevel, upgradeBarWidthDefault);
    SetLabel(currentValueText[i], view.currentValue);
    SetLabel(upgradeValueText[i], view.upgradeValue);
    if (engine::GameObject* panel = statPanels[i].get()) {
        if (engine::GameObject* arrow = panel->FindChild("Arrow")) {
            // The arrow leads from the current value to the next one, so it is hidden when there
            // is no next value.
            arrow->SetActive(!view.upgradeValue.empty());
        }
    }
    SetWidth(currentBar[i].get(), view.currentBarWidth);
    SetWidth(upgradeBar[i].get(), view.upgradeBarWidth);
    if (engine::Image* bar = upgradeBar[i].get(); bar && bar->gameObject().childCount() > 0) {
        engine::Transform& tip = bar->gameObject().child(0).transform();
        engine::Vec3 scale = tip.localScale();
        // The sign is applied to the absolute scale. Negating the scale as it stands would turn
        // the tip back on every second redraw.
        scale.x = view.mirrored ? -std::abs(scale.x) : std::abs(scale.x);
        tip.SetLocalScale(scale);
    }
}

// Fills the price button for the step from the current level to the next, and stores the prices
// that OnClickUpgrade later charges. An item missing from the catalogue takes the same branch as
// one at its maximum level, so it cannot be bought.
void UpgradePanelState::ShowPrice(UpgradeElement& element) {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const ItemData* item = hotels ? hotels->GetItemDataById(element.id) : nullptr;
    const int level = element.Level();
    engine::GameObject* button = upgradeBtn.get();
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    auto* press = button ? button->GetComponent<engine::Button>() : nullptr;
    if (item && level < element.MaxLevel()) {
        isMax_ = false;
        coinPrice_ = PriceAt(item->upgradePrices, level);
        gemPrice_ = PriceAt(item->upgradeGem, level);
        const std::int32_t minutes = PriceAt(item->upgradeDuration, level);
        SetLabel(coinText, std::to_string(coinPrice_));
        SetLabel(gemText, std::to_string(gemPrice_));
        Show(gemUpgradePanel, gemPrice_ > 0);
        Show(plusIcon, gemPrice_ > 0);
        SetLabel(durationText,
                 Localized("duration", "Duration") + " " + Utils::FormatTime(minutes));
        if (image) {
            image->material = engine::Material::Normal();
        }
        if (press) {
            // A locked item still shows its price, but the button cannot be pressed.
            // OnClickUpgrade checks isUnlocked again on its own.
            press->SetInteractable(element.isUnlocked);
        }
        // The duration is stored in minutes while the clock counts seconds: 5 minutes become 300.
        maxWaitTime = static_cast<float>(minutes) * 60;
    } else {
        isMax_ = true;
        coinPrice_ = 0;
        gemPrice_ = 0;
        SetLabel(coinText, Localized("max", "Max"));
        Show(gemUpgradePanel, false);
        Show(plusIcon, false);
        SetLabel(durationText, "");
        if (image) {
            image->material = engine::Material::Disabled();
        }
        if (press) {
            press->SetInteractable(false);
        }
        maxWaitTime = 0;
    }
}

// Shows either the price panel or the finish panel, never both, depending on whether the item's
// clock still has time left.
void UpgradePanelState::ShowRunning(UpgradeElement& element) {
    const double left = UpgradeSecondsLeft(engine(), element.id);
    const bool running = left > 0;
    Show(upgradeBtnPanel, !running);
    Show(upgradeBtnFinishPanel, running);
    finishGems_ = FinishGemsFor(left);
    SetLabel(gemTextFinish, std::to_string(finishGems_));
    const bool offered =
        running && !adRunning_ && engine().system<GameServices>().ads().IsRewardedReady(adsName);
    // Read before Show changes it, so the opportunity is logged when the offer appears and not on
    // each redraw while it stays visible.
    const bool wasOffered = watchAdButton && watchAdButton->activeSelf();
    Show(watchAdButton, offered);
    if (offered && !wasOffered) {
        engine().system<GameServices>().analytics().LogEvent("ad_show_opportunity",
                                                             {{"placement", adsName}});
    }
    ShowTimer();
}

void UpgradePanelState::ShowTimer() {
    UpgradeElement* element = currentElement.get();
    if (!element) {
        return;
    }
    const double left = UpgradeSecondsLeft(engine(), element->id);
    // Besides skipping a finished upgrade, this guards the division by maxWaitTime below, which is
    // 0 for an item at its maximum.
    if (left <= 0 || maxWaitTime <= 0) {
        return;
    }
    // Whole seconds are rounded down, so the last second shows as zero while the upgrade is still
    // running.
    SetLabel(waitTimeText, Utils::FormatTimeSecond(static_cast<int>(std::floor(left))));
    if (engine::Image* bar = waitBar.get()) {
        const engine::GameObject* back = bar->gameObject().parent();
        const auto* backRect = back ? back->GetComponent<engine::RectTransform>() : nullptr;
        const float full = backRect ? backRect->size().x : waitBarWidthDefault;
        // The bar shrinks with the time left: 75 s left of 300 s fill a quarter of it. The ratio
        // is capped at 1 so that a longer remaining time cannot push the bar past its back.
        SetWidth(bar, full * static_cast<float>(std::min(1.0, left / maxWaitTime)));
    }
}

// The state with nothing selected: the empty text takes the place of the rows and both button
// panels. isMax_ becomes false here although nothing can be bought, so OnClickUpgrade depends on
// its own check for a current element.
void UpgradePanelState::HideDetails() {
    for (const engine::Ref<engine::GameObject>& row : statPanels) {
        Show(row, false);
    }
    Show(upgradeBtnPanel, false);
    Show(upgradeBtnFinishPanel, false);
    Show(coinIcon, false);
    SetLabel(machineTittle, "");
    if (engine::GameObject* empty = gameObject().FindChild(kEmptyText)) {
        empty->SetActive(true);
    }
    isMax_ = false;
    coinPrice_ = gemPrice_ = finishGems_ = 0;
}

void UpgradePanelState::Update() {
    FitToScreen();
    UpgradeElement* element = currentElement.get();
    // Only a visible finish panel has anything that changes with time. The fit above still runs on
    // every frame, also during opening.
    if (!opened_ || !element || !upgradeBtnFinishPanel || !upgradeBtnFinishPanel->activeSelf()) {
        return;
    }
    // The clock and the finish price follow the wall clock frame by frame.
    const double left = UpgradeSecondsLeft(engine(), element->id);
    if (left <= 0) {
        return;  // the button's own timer applies it and re-selects
    }
    const std::int32_t gems = FinishGemsFor(left);
    // The label is rebuilt only when the price reaches another whole gem, not on every frame.
    if (gems != finishGems_) {
        finishGems_ = gems;
        SetLabel(gemTextFinish, std::to_string(finishGems_));
    }
    const bool offered =
        !adRunning_ && engine().system<GameServices>().ads().IsRewardedReady(adsName);
    Show(watchAdButton, offered);
    ShowTimer();
}

bool UpgradePanelState::isPricePanelShown() const {
    return upgradeBtnPanel && upgradeBtnPanel->activeSelf();
}

bool UpgradePanelState::isFinishPanelShown() const {
    return upgradeBtnFinishPanel && upgradeBtnFinishPanel->activeSelf();
}

bool UpgradePanelState::isAdvertOffered() const {
    // activeSelf ignores the parents, and HideDetails hides the finish panel without touching this
    // button, so the panel has to be checked as well.
    return isFinishPanelShown() && watchAdButton && watchAdButton->activeSelf();
}

bool UpgradePanelState::PressLocked() const {
    return time().realtimeSinceStartup() < lockedUntil_;
}

// Later presses are ignored for kPressLockSeconds, so a quick double tap cannot pay twice or land
// on the button that takes the place of the first.
void UpgradePanelState::LockPresses() {
    lockedUntil_ = time().realtimeSinceStartup() + kPressLockSeconds;
}

// Checks gems before coins: missing gems lead to the shop, and only then do missing coins lead to
// the no-coin panel. Currency is spent here only when both are sufficient, with the prices that
// ShowPrice stored.
void UpgradePanelState::OnClickUpgrade() {
    UpgradeElement* element = currentElement.get();
    if (!opened_ || closing() || upgrading_ || PressLocked() || !element || isMax_ ||
        !element->isUnlocked || UpgradeRunning(engine(), element->id)) {
        return;
    }
    if (NoCoinPanel* open = noCoinPanel_.get(); open && open->gameObject().activeInHierarchy()) {
        return;  // its own purchase decides
    }
    DataController* data = DataController::Instance(engine());
    if (!data) {
        return;
    }
    if (data->Gem() < gemPrice_) {
        OpenShop();
        return;
    }
    lackedGems_ = false;
    if (data->Coin() < coinPrice_) {
        // The callback may run after this screen is gone, so it holds a reference that is looked
        // up again instead of a raw this.
        engine::Ref<UpgradePanelState> self(*this);
        noCoinPanel_ = engine::Ref<NoCoinPanel>(NoCoinPanel::Spawn(
            gameObject(),
            [self] {
                if (UpgradePanelState* live = self.get()) {
                    // Goes straight to Upgrade, past the spending below: on this path no coins or
                    // gems are taken by this class.
                    live->Upgrade();
                }
            },
            coinPrice_ - data->Coin(), gemPrice_));
        return;
    }
    // Set and cleared within this one call, so it only stops a second purchase from starting while
    // the first is being charged. Later taps are held off by the time lock.
    upgrading_ = true;
    LockPresses();
    SpendCoins(coinPrice_);
    if (gemPrice_ > 0) {
        SpendGems(gemPrice_);
    }
    engine().system<GameServices>().analytics().LogEvent(
        "upgrade_cost", {{analytics::kParameterItemName, std::to_string(element->id)},
                         {analytics::kParameterValue, std::int64_t{coinPrice_}}});
    LogSpend("coin", coinPrice_, "upgrade_cost");
    if (gemPrice_ > 0) {
        LogSpend("gem", gemPrice_, "upgrade_cost");
    }
    Upgrade();
    upgrading_ = false;
}

// Starts the upgrade without charging, so a caller must have settled the payment first. Drawing
// the element again afterwards swaps the price panel for the finish panel if its clock is now
// running.
void UpgradePanelState::Upgrade() {
    UpgradeElement* element = currentElement.get();
    if (!element) {
        return;
    }
    LockPresses();
    element->Upgrade();
    SelectElement(*element);
}

void UpgradePanelState::OnClickFinish() {
    UpgradeElement* element = currentElement.get();
    if (!opened_ || closing() || finishing_ || PressLocked() || !element) {
        return;
    }
    const double left = UpgradeSecondsLeft(engine(), element->id);
    if (left <= 0) {
        return;
    }
    // The price is worked out again at the moment of the press, so the player pays for the time
    // left now and not for what the last frame showed.
    finishGems_ = FinishGemsFor(left);
    DataController* data = DataController::Instance(engine());
    if (!data) {
        return;
    }
    if (data->Gem() < finishGems_) {
        OpenShop();
        return;
    }
    lackedGems_ = false;
    finishing_ = true;
    LockPresses();
    // Kept in a local because any redraw through ShowRunning rewrites finishGems_, and the
    // analytics below must report the amount that was really taken.
    const std::int32_t price = finishGems_;
    SpendGems(price);
    element->FinishNow();
    engine().system<GameServices>().analytics().LogEvent(
        "upgrade_finishtime", {{analytics::kParameterItemName, std::to_string(element->id)},
                               {analytics::kParameterValue, std::int64_t{price}}});
    LogSpend("gem", price, "upgrade_finishtime");
    StartRoutine(ReselectLater(engine::Ref<UpgradeElement>(*element)));
}

// The reference is passed by value because the routine outlives the click that started it. After
// the wait finishing_ is cleared in any case, but the details are drawn again only if the button
// still exists and is still selected.
engine::Routine UpgradePanelState::ReselectLater(engine::Ref<UpgradeElement> element) {
    co_await engine::wait::RealSeconds(kReselectSeconds);
    finishing_ = false;
    if (UpgradeElement* live = element.get(); live && live == currentElement.get()) {
        SelectElement(*live);
    }
}

void UpgradePanelState::OnClickWatchAd() {
    UpgradeElement* element = currentElement.get();
    if (!opened_ || closing() || adRunning_ || PressLocked() || !element ||
        UpgradeSecondsLeft(engine(), element->id) <= 0) {
        return;
    }
    IAdService& ads = engine().system<GameServices>().ads();
    if (!ads.IsRewardedReady(adsName)) {
        return;
    }
    // The flag and adElement_ are set before ShowRewarded because OnAdResult clears both. In the
    // other order, a result delivered at once would leave the flag set and block further adverts.
    adRunning_ = true;
    LockPresses();
    adElement_ = engine::Ref<UpgradeElement>(*element);
    Show(watchAdButton, false);
    engine().system<InterstitialPolicy>().NoteRewardedShown();
    engine::Ref<UpgradePanelState> self(*this);
    ads.ShowRewarded(adsName, [self](AdResult result) {
        if (UpgradePanelState* live = self.get()) {
            live->OnAdResult(result);
        }
    });
}

// The reward goes to the button that was current when the advert began, since the player may have
// selected another one by now. Any result other than Rewarded changes no time and only redraws the
// offer.
void UpgradePanelState::OnAdResult(AdResult result) {
    adRunning_ = false;
    UpgradeElement* element = adElement_.get();
    adElement_ = {};
    if (result != AdResult::Rewarded || !element) {
        if (UpgradeElement* current = currentElement.get(); current && opened_) {
            ShowRunning(*current);  // nothing earned: the offer stays
        }
        return;
    }
    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    analytics.LogEvent("ad_viewed", {{"placement", adsName}});
    element->ReduceTimeUpgrade();
    analytics.LogEvent("ads_complete", {{"placement", element->adsName}});
    // If another item is selected by now, the details stay on it; the shortened time shows once
    // the rewarded item is selected again.
    if (element == currentElement.get()) {
        SelectElement(*element);
    }
}

// Handles a button's report that its upgrade was applied. It is drawn if it is the selected one or
// if nothing is selected, so an upgrade ending elsewhere does not take the player away from the
// item in view. During opening it is ignored, because Open makes its own selection.
void UpgradePanelState::OnElementUpgraded(UpgradeElement& element) {
    if (!opened_) {
        return;
    }
    if (!currentElement || currentElement.get() == &element) {
        currentElement = engine::Ref<UpgradeElement>(element);
        SelectElement(element);
    }
}

void UpgradePanelState::OpenShop() {
    // The gem shop belongs to the offers, which are not built: its hook state opens and closes.
    lackedGems_ = true;
    ++shopOpenings_;
    const CurrencyState* bar = CurrencyState::Instance(engine());
    // The currency bar's machine is preferred. The search by object name covers a scene where the
    // bar is absent or has no such machine.
    engine::ScreenMachine* shop = bar ? bar->sub2StateMachine.get() : nullptr;
    if (!shop) {
        if (engine::GameObject* object = engine().scenes().Find("Sub2StateMachine")) {
            shop = object->GetComponent<engine::ScreenMachine>();
        }
    }
    if (shop) {
        shop->SwitchState(kShopState);
    } else {
        engine::Log::Info("upgrade screen: not enough gems and no shop to open");
    }
}

// Exactly one branch runs, so the amount is taken once: through the currency bar when there is
// one, otherwise straight from the player's data. The caller must already have checked the
// balance.
void UpgradePanelState::SpendCoins(std::int32_t coins) const {
    if (CurrencyState* bar = CurrencyState::Instance(engine())) {
        bar->DecreaseCoinEffect(coins);
    } else if (DataController* data = DataController::Instance(engine())) {
        data->AddCoin(-std::int64_t{coins});
    }
}

void UpgradePanelState::SpendGems(std::int32_t gems) const {
    if (CurrencyState* bar = CurrencyState::Instance(engine())) {
        bar->DecreaseGemEffect(gems);
    } else if (DataController* data = DataController::Instance(engine())) {
        data->AddGem(-std::int64_t{gems});
    }
}

void UpgradePanelState::LogSpend(const char* currency, std::int32_t amount,
                                 const char* source) const {
    engine().system<GameServices>().analytics().LogEvent(
        analytics::kEventSpendVirtualCurrency,
        {{analytics::kParameterVirtualCurrencyName, std::string(currency)},
         {analytics::kParameterValue, std::int64_t{amount}},
         {analytics::kParameterItemName, std::string(source)}});
}

void UpgradePanelState::OnClickClose() {
    CloseThen(&UpgradePanelState::Closed);
}

// Runs through CloseThen after a close press and decides where the player goes next. The flags are
// settled before the state switch, so that OnDisable finds nothing left to undo.
void UpgradePanelState::Closed() {
    opened_ = false;
    if (currencyShown_) {
        currencyShown_ = false;
        if (CurrencyState* bar = CurrencyState::Instance(engine())) {
            bar->ReturnToPreviousState();
        }
    }
    engine::ScreenMachine* screens = machine();
    if (!screens) {
        return;
    }
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const LevelData* level = levels ? levels->currentLevel.get() : nullptr;
    // Having no current level counts as passed. The call on levels needs no null check of its own,
    // because level can only be set when levels is.
    const bool passed = !level || levels->IsCompleted(level->chapter, level->id);
    const int total = levels ? levels->GetCurrentTotalPassedLevel() : 0;
    // The play panel opens only when the current level is still unfinished and enough levels have
    // been passed in total. With one pass fewer than kPlayPanelFromPassedLevels, the player goes
    // to state 0 instead.
    if (passed || total < kPlayPanelFromPassedLevels) {
        screens->SwitchState(0);
    } else {
        screens->SwitchState("PlayPanelState");
    }
}

// The builder.

namespace {

// Looks up a component by path. A missing object and a missing component give the same warning and
// an empty reference, which the panel's helpers accept, so an incomplete layout still opens.
template <class T>
engine::Ref<T> Part(engine::GameObject& root, const std::string& path) {
    engine::GameObject* object = root.FindChild(path);
    T* part = object ? object->GetComponent<T>() : nullptr;
    if (!part) {
        engine::Log::Warn("upgrade screen layout: ", path, " is missing");
    }
    return engine::Ref<T>(part);
}

// A missing key, or an array that does not have exactly two entries, keeps the fallback, so a
// portrait block needs to list only the values that differ.
engine::Vec2 ReadVec(const nlohmann::json& node, const char* key, engine::Vec2 fallback) {
    const auto found = node.find(key);
    if (found == node.end() || !found->is_array() || found->size() != 2) {
        return fallback;
    }
    return {(*found)[0].get<float>(), (*found)[1].get<float>()};
}

// The layout's nodes that carry a "portrait" placement besides their "rect": both are kept, so
// that the screen can switch between them as its shape changes.
void ReadPortraitPlacements(engine::GameObject& state, const std::string& text,
                            std::vector<UpgradePanelState::OrientedRect>& out) {
    nlohmann::json document;
    std::string error;
    if (!engine::json::Parse(text, document, error)) {
        return;  // the layout builder has already refused it
    }
    // The walk is a std::function because a lambda has no name to call itself by; capturing by
    // reference lets the body reach the finished object.
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& node, const std::string& prefix) {
            if (!node.is_object()) {
                return;
            }
            // Paths are put together from the names in the document the way FindChild expects
            // them, such as "UpgradePanel/Window". Roots start with an empty prefix.
            const std::string path = prefix + node.value("name", std::string());
            if (const auto portrait = node.find("portrait"); portrait != node.end()) {
                engine::GameObject* object = state.FindChild(path);
                auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
                if (rect && portrait->is_object()) {
                    UpgradePanelState::OrientedRect part;
                    part.rect = engine::Ref<engine::RectTransform>(rect);
                    // The wide placement is read from the live rect, so this has to run after the
                    // children are built and before FitToScreen has moved anything. The same
                    // values serve as fallbacks for the upright placement.
                    part.wide = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta,
                                 rect->anchoredPosition};
                    part.upright = {ReadVec(*portrait, "anchorMin", rect->anchorMin),
                                    ReadVec(*portrait, "anchorMax", rect->anchorMax),
                                    ReadVec(*portrait, "pivot", rect->pivot),
                                    ReadVec(*portrait, "size", rect->sizeDelta),
                                    ReadVec(*portrait, "position", rect->anchoredPosition)};
                    out.push_back(part);
                }
            }
            if (const auto children = node.find("children");
                children != node.end() && children->is_array()) {
                for (const auto& child : *children) {
                    walk(child, path + "/");
                }
            }
        };
    if (const auto roots = document.find("roots"); roots != document.end() && roots->is_array()) {
        for (const auto& root : *roots) {
            walk(root, "");
        }
    }
}

engine::Ref<engine::GameObject> Node(engine::GameObject& root, const std::string& path) {
    engine::GameObject* object = root.FindChild(path);
    if (!object) {
        engine::Log::Warn("upgrade screen layout: ", path, " is missing");
    }
    return engine::Ref<engine::GameObject>(object);
}

}  // namespace

// Builds the screen under an existing object. The layout's children come first, because both the
// component's click handlers and the lookups below find them by path. A missing layout is only
// logged: the panel is still returned, with empty references.
UpgradePanelState& BuildUpgradePanelState(engine::GameObject& state) {
    engine::Engine& engine = state.engine();
    if (const auto doc = engine.assets().Load(UpgradePanelState::kLayout)) {
        engine::UiLayout::BuildChildren(state, doc->text);
    } else {
        engine::Log::Warn("the upgrade screen's layout ", UpgradePanelState::kLayout,
                          " is missing");
    }
    auto& panel = state.AddComponent<UpgradePanelState>();
    // The raw text is read a second time because the portrait placements go into the component,
    // which did not exist when the children were built.
    if (const auto doc = engine.assets().Load(UpgradePanelState::kLayout)) {
        ReadPortraitPlacements(state, doc->text, panel.orientedRects);
    }
    const std::string window = "UpgradePanel/Window/";
    const std::string details = window + "Details/";
    panel.hotelTittle = Part<engine::Text>(state, window + "HotelTitle");
    panel.machineTittle = Part<engine::Text>(state, details + "MachineTitle");
    panel.detailPanel = Node(state, window + "Details");
    panel.tutorialMark = Node(state, window + "Tutorial");
    for (int i = 0; i < UpgradePanelState::kStatRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::string row = details + "Stat_" + std::to_string(i) + "/";
        panel.statPanels[k] = Node(state, details + "Stat_" + std::to_string(i));
        panel.statTexts[k] = Part<engine::Text>(state, row + "Label");
        panel.icons[k] = Part<engine::Image>(state, row + "Icon");
        panel.currentValueText[k] = Part<engine::Text>(state, row + "CurrentValue");
        panel.upgradeValueText[k] = Part<engine::Text>(state, row + "UpgradeValue");
        panel.currentBar[k] = Part<engine::Image>(state, row + "BarBack/CurrentBar");
        panel.upgradeBar[k] = Part<engine::Image>(state, row + "BarBack/UpgradeBar");
    }
    if (engine::Image* bar = panel.upgradeBar[0].get()) {
        if (auto* rect = bar->gameObject().GetComponent<engine::RectTransform>()) {
            // A starting value only; FillStats replaces it with the width of the bar's back
            // whenever it can measure one.
            panel.upgradeBarWidthDefault = rect->sizeDelta.x;
        }
    }
    const std::string price = details + "UpgradeBtnPanel/";
    panel.upgradeBtnPanel = Node(state, details + "UpgradeBtnPanel");
    panel.durationText = Part<engine::Text>(state, price + "Duration");
    panel.upgradeBtn = Node(state, price + "UpgradeButton");
    panel.coinUpgradePanel = Node(state, price + "UpgradeButton/CoinUpgradePanel");
    panel.coinIcon = Node(state, price + "UpgradeButton/CoinUpgradePanel/CoinIcon");
    panel.coinText = Part<engine::Text>(state, price + "UpgradeButton/CoinUpgradePanel/CoinText");
    panel.plusIcon = Node(state, price + "UpgradeButton/PlusIcon");
    panel.gemUpgradePanel = Node(state, price + "UpgradeButton/GemUpgradePanel");
    panel.gemText = Part<engine::Text>(state, price + "UpgradeButton/GemUpgradePanel/GemText");
    const std::string finish = details + "UpgradeBtnFinishPanel/";
    panel.upgradeBtnFinishPanel = Node(state, details + "UpgradeBtnFinishPanel");
    panel.activeUpgradePanel = Node(state, finish + "ActiveUpgradePanel");
    panel.waitTimeText = Part<engine::Text>(state, finish + "ActiveUpgradePanel/WaitTime");
    panel.waitBar = Part<engine::Image>(state, finish + "ActiveUpgradePanel/WaitBarBack/WaitBar");
    if (engine::Image* bar = panel.waitBar.get()) {
        if (auto* rect = bar->gameObject().GetComponent<engine::RectTransform>()) {
            // Used by ShowTimer as the full width when the bar's parent has no rect to measure.
            panel.waitBarWidthDefault = rect->sizeDelta.x;
        }
    }
    panel.gemTextFinish = Part<engine::Text>(state, finish + "FinishButton/GemTextFinish");
    panel.watchAdButton = Node(state, finish + "WatchAdButton");
    panel.content = Node(state, window + "Grid/Viewport/Content");
    if (engine::GameObject* grid = state.FindChild(window + "Grid")) {
        // Scrolling is vertical only, which fits LayoutGrid: it wraps the columns to the content's
        // width and lets the height grow with the rows.
        auto& scroll = grid->AddComponent<engine::ScrollRect>();
        scroll.horizontal = false;
        scroll.vertical = true;
        scroll.viewport = Part<engine::RectTransform>(state, window + "Grid/Viewport");
        scroll.content = Part<engine::RectTransform>(state, window + "Grid/Viewport/Content");
    }
    return panel;
}

}  // namespace velmora
