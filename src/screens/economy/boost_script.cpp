/*
 * Builds a row of boost toggles and turns the player's picks into used boosts. The toggles share
 * one list of chosen kinds, kept by LevelDataController: a press adds or removes a kind there
 * without touching the stock. BoostToggles::Lock then uses a boost for each new pick and marks its
 * toggle locked, while Unlock drops the picks that were never locked. A press on a kind that has
 * run out opens the shop panel instead, and the data-change message sent on its claim refreshes
 * the counts here.
 */
#include "screens/economy/boost_script.hpp"

#include <algorithm>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/widgets/message_popup.hpp"
#include "core/widgets/ui_palette.hpp"
#include "data/boost_data_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "online/game_services.hpp"
#include "screens/economy/boost_buy_panel.hpp"

namespace velmora {

namespace {

constexpr engine::Color kDimmed{0.55f, 0.55f, 0.55f, 1};
// Canvas units: five toggles side by side fit a 720-wide portrait canvas.
constexpr float kSide = 96;
constexpr float kGap = 14;

// Order of the toggles from the start of the row. A new kind widens the row by 96 + 14 = 110 units
// and needs an icon in BoostIconSprite.
constexpr BoostType kKinds[] = {BoostType::MoveSpeed, BoostType::WorkSpeed, BoostType::DoubleCoin,
                                BoostType::Magic, BoostType::Candy};

// Points at the controller's own list, so edits through it are seen by every toggle at once. Null
// without level data; callers then treat nothing as chosen or do nothing.
std::vector<BoostType>* Chosen(engine::Engine& engine) {
    LevelDataController* levels = LevelDataController::Instance(engine);
    return levels ? &levels->boosts : nullptr;
}

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                          engine::Vec2 size, engine::Vec2 at = {0, 0}) {
    engine::GameObject& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place(anchor, size, at);
    return object;
}

BoostScript& BuildToggle(engine::GameObject& row, BoostType type, float x, bool inPause) {
    const auto id = static_cast<std::int32_t>(type);
    engine::GameObject& object =
        Child(row, "Boost_" + std::to_string(id), {0, 0.5f}, {kSide, kSide}, {x, 0});
    // Inactive until the toggle knows its kind, so that it first wakes as that kind.
    object.SetActive(false);
    auto& back = object.AddComponent<engine::Image>();
    back.sprite = "toggle_off";
    auto& button = object.AddComponent<engine::Button>();

    // Children by index: 0 count, 1 unlocked look, 2 selected mark.
    auto& count = Child(object, "Count", {1, 1}, {56, 32}, {-4, -4}).AddComponent<engine::Text>();
    count.fontSize = 24;
    count.color = kUiInk;
    auto& look = Child(object, "Unlocked", {0.5f, 0.5f}, {kSide - 26, kSide - 26})
                     .AddComponent<engine::Image>();
    look.sprite = BoostIconSprite(type);
    look.preserveAspect = true;
    look.raycastTarget = false;
    auto& mark = Child(object, "Selected", {1, 0}, {36, 36}, {-2, 2}).AddComponent<engine::Image>();
    mark.sprite = "toggle_on";
    mark.raycastTarget = false;

    auto& script = object.AddComponent<BoostScript>();
    script.type = type;
    script.inPause = inPause;
    engine::Ref<BoostScript> self(script);
    button.onClick
        .AddListener([self] {
            if (BoostScript* live = self.get()) {
                live->OnClick();
            }
        })
        .Release();
    object.SetActive(true);
    return script;
}

}  // namespace

bool BoostScript::isSelected() const {
    const std::vector<BoostType>* chosen = Chosen(engine());
    return chosen && std::find(chosen->begin(), chosen->end(), type) != chosen->end();
}

// Without a catalogue every kind counts as locked.
bool BoostScript::isUnlocked() const {
    const BoostDataController* catalogue = BoostDataController::Instance(engine());
    return catalogue && catalogue->IsBoostUnlocked(static_cast<std::int32_t>(type));
}

void BoostScript::OnEnable() {
    if (MessageManager* bus = MessageManager::instance(engine())) {
        subscription_ = bus->Subscribe(VekMessageType::OnDataChange, this);
    }
    const auto id = static_cast<std::int32_t>(type);
    DataController* data = DataController::Instance(engine());
    if (data && data->gameData && isUnlocked()) {
        // The boost's tutorial is shown once per kind; its marker is the boost id.
        auto& seen = data->gameData->tutorialsData;
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
            seen.push_back(id);
            data->SaveData();
        }
    }
    // A kind already in the list when the toggle wakes is taken as paid for: Lock will not use
    // another boost for it, and in the pause row a press cannot remove it.
    isLocked = isSelected();
    SetDisplayState();
}

void BoostScript::OnDisable() {
    // The bus was given a bare `this`, so the subscription must not outlast the enabled toggle.
    subscription_.Disconnect();
}

void BoostScript::Handle(const Message& message) {
    if (message.type == VekMessageType::OnDataChange) {
        SetDisplayState();
    }
}

// Works everything out again from the controllers, so it can be called after any change. A locked
// kind is dimmed and shows neither count nor mark; an unlocked one shows its stock, such as "x3",
// until it is selected, when the mark takes the count's place.
void BoostScript::SetDisplayState() {
    const bool unlocked = isUnlocked();
    const bool selected = isSelected();
    const DataController* data = DataController::Instance(engine());
    const int owned = data ? data->GetBoostQuantity(static_cast<std::int32_t>(type)) : 0;
    engine::GameObject* count = gameObject().FindChild("Count");
    engine::GameObject* look = gameObject().FindChild("Unlocked");
    engine::GameObject* mark = gameObject().FindChild("Selected");
    if (count) {
        count->GetComponent<engine::Text>()->text = "x" + std::to_string(owned);
        count->SetActive(unlocked && !selected);
    }
    if (look) {
        look->SetActive(unlocked);
    }
    if (mark) {
        mark->SetActive(unlocked && selected);
    }
    if (auto* back = gameObject().GetComponent<engine::Image>()) {
        back->sprite = !unlocked ? "toggle_off" : selected ? "toggle_on" : "panel_card";
        back->color = unlocked ? engine::Color::White() : kDimmed;
    }
}

// The order of the tests matters. A locked kind only explains how to unlock it, and a paid pick in
// the pause row is left alone. Removal comes before the stock test, so a pick can be undone even
// when the stock has since dropped to zero.
void BoostScript::OnClick() {
    const auto id = static_cast<std::int32_t>(type);
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (!isUnlocked()) {
        const BoostDataController* catalogue = BoostDataController::Instance(engine());
        shownMessage_ = catalogue ? catalogue->GetBoostUnlockMessage(id) : "";
        if (canvas) {
            MessagePopup::Spawn(canvas->gameObject(), {0, 0}, shownMessage_);
        }
        return;
    }
    if (inPause && isLocked) {
        // Paid for at the level start (or at an earlier Continue): it cannot be taken back.
        return;
    }
    std::vector<BoostType>* chosen = Chosen(engine());
    const DataController* data = DataController::Instance(engine());
    if (!chosen || !data) {
        return;
    }
    if (isSelected()) {
        chosen->erase(std::remove(chosen->begin(), chosen->end(), type), chosen->end());
    } else if (data->GetBoostQuantity(id) <= 0) {
        // One shop panel at a time per canvas, found by the name that BuyBoostPanel::Open gives
        // it. Buying there does not select the kind; the player presses the toggle again.
        if (canvas && !canvas->gameObject().FindChild("BuyBoostPanel")) {
            BuyBoostPanel::Open(canvas->gameObject(), type);
        }
    } else {
        // Only noted as chosen; the stock stays as it is until BoostToggles::Lock.
        chosen->push_back(type);
        shownMessage_ = engine().system<engine::Localization>().Get("boost_" + std::to_string(id),
                                                                    "description");
        if (canvas) {
            MessagePopup::Spawn(canvas->gameObject(), {0, 0}, shownMessage_);
        }
    }
    SetDisplayState();
}

BoostScript* BoostToggles::Toggle(BoostType type) const {
    for (const auto& toggle : toggles) {
        if (BoostScript* live = toggle.get(); live && live->type == type) {
            return live;
        }
    }
    return nullptr;
}

// Safe to repeat, because locked toggles are skipped. If MoveSpeed was paid for at the level start
// and Candy is picked in the pause, Lock uses one Candy and leaves MoveSpeed alone.
void BoostToggles::Lock() {
    DataController* data = DataController::Instance(engine());
    const std::vector<BoostType>* chosen = Chosen(engine());
    if (!data || !chosen) {
        return;
    }
    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    for (const auto& toggle : toggles) {
        BoostScript* live = toggle.get();
        if (!live || live->isLocked || !live->isSelected()) {
            continue;
        }
        const auto id = static_cast<std::int32_t>(live->type);
        data->UseBoost(id);
        analytics.LogEvent("booster_use", {{std::to_string(id), std::int64_t{1}}});
        live->isLocked = true;
    }
    // One save after the loop covers all the boosts used in it.
    data->SaveData();
}

// Reverts picks that were never paid for and keeps the locked ones in the list. Nothing was taken
// from the stock for them, so nothing is given back.
void BoostToggles::Unlock() {
    std::vector<BoostType>* chosen = Chosen(engine());
    if (!chosen) {
        return;
    }
    for (const auto& toggle : toggles) {
        BoostScript* live = toggle.get();
        if (live && !live->isLocked) {
            chosen->erase(std::remove(chosen->begin(), chosen->end(), live->type), chosen->end());
            // No data-change message is sent here, so each toggle has to be redrawn directly.
            live->SetDisplayState();
        }
    }
}

BoostToggles& BuildBoostToggles(engine::GameObject& parent, bool inPause) {
    // Five toggles and four gaps give 5 * 96 + 4 * 14 = 536 units; the toggles are placed at x =
    // 0, 110, 220, 330 and 440, and the last one ends at 536.
    constexpr float kCount = static_cast<float>(std::size(kKinds));
    engine::GameObject& row =
        Child(parent, "BoostToggles", {0.5f, 0.5f}, {kCount * kSide + (kCount - 1) * kGap, kSide});
    auto& group = row.AddComponent<BoostToggles>();
    float x = 0;
    for (const BoostType type : kKinds) {
        group.toggles.emplace_back(BuildToggle(row, type, x, inPause));
        x += kSide + kGap;
    }
    return group;
}

}  // namespace velmora
