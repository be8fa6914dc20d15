/*
 * Puts two boost buttons on the play screen and spends a boost when one is pressed. Each button is
 * assembled in code and, on waking, checks that its kind is unlocked, shows the stock and starts
 * listening for data changes, until it is disabled. A press with stock applies the effect, spends,
 * saves and announces the change; a press without stock leads to the shop panel. The stock is read
 * afresh from DataController for each redraw, so the button keeps no count that could go stale.
 */
#include "screens/level/boost_in_game.hpp"

#include "core/audio_controller.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/widgets/ui_palette.hpp"
#include "data/boost_data_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "screens/economy/boost_buy_panel.hpp"
#include "screens/level/level_boost_effects.hpp"

namespace velmora {

namespace {

// Canvas units of the reference 1280x720 view: the buttons sit above the bottom-right corner,
// clear of the hand slots at the bottom-left.
constexpr float kSide = 104;
constexpr float kMargin = 24;
constexpr float kGap = 16;
constexpr float kBadge = 48;

constexpr int kMaxShownStock = 100;  // above it the counter reads "99+"

BoostInGameScript& BuildButton(engine::GameObject& parent, const std::string& name, BoostType type,
                               float offset) {
    // Inactive until the button knows its kind, so that it first wakes as that kind.
    engine::GameObject& object = parent.CreateChild(name, false);
    // The offset moves a button left from the corner: the second one gets 104 + 16 = 120, which
    // puts it at x = -144 and leaves a gap of 16 between the two.
    object.AddComponent<engine::RectTransform>().Place({1, 1}, {kSide, kSide},
                                                       {-kMargin - offset, -kMargin});
    auto& back = object.AddComponent<engine::Image>();
    back.sprite = "panel_card";
    auto& button = object.AddComponent<engine::Button>();

    engine::GameObject& icon = object.CreateChild("Icon");
    icon.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {kSide - 24, kSide - 24});
    auto& picture = icon.AddComponent<engine::Image>();
    picture.sprite = BoostIconSprite(type);
    picture.preserveAspect = true;
    // The icon and the badge's disc ignore presses, which then reach the button's own image
    // beneath.
    picture.raycastTarget = false;

    engine::GameObject& badge = object.CreateChild("Badge");
    badge.AddComponent<engine::RectTransform>().Place({1, 0}, {kBadge, kBadge}, {8, -8});
    auto& disc = badge.AddComponent<engine::Image>();
    disc.sprite = "panel_card";
    disc.raycastTarget = false;
    engine::GameObject& label = badge.CreateChild("Count");
    label.AddComponent<engine::RectTransform>().Stretch();
    auto& text = label.AddComponent<engine::Text>();
    text.color = kUiInk;

    auto& script = object.AddComponent<BoostInGameScript>();
    // Both fields have to be filled before SetActive below, since OnEnable reads the type for the
    // unlock check and writes the stock into the label.
    script.type = type;
    script.count = text;
    engine::Ref<BoostInGameScript> self(script);
    button.onClick
        .AddListener([self] {
            if (BoostInGameScript* live = self.get()) {
                live->OnClick();
            }
        })
        .Release();
    object.SetActive(true);
    return script;
}

void PublishDataChange(engine::Engine& engine) {
    if (MessageManager* bus = MessageManager::instance(engine)) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
}

}  // namespace

// A stock of 7 reads "7"; with none left the plus sign stands for the shop that a press then
// opens.
std::string BoostCountText(int stock) {
    if (stock <= 0) {
        return "+";
    }
    return stock > kMaxShownStock ? "99+" : std::to_string(stock);
}

void BuildBoostButtons(engine::GameObject& playState) {
    BuildButton(playState, "BoostCandyButton", BoostType::Candy, 0);
    BuildButton(playState, "BoostMagicButton", BoostType::Magic, kSide + kGap);
}

void BoostInGameScript::OnEnable() {
    const BoostDataController* catalogue = BoostDataController::Instance(engine());
    // Without a catalogue the kind counts as locked and the button hides.
    const bool unlocked = catalogue && catalogue->IsBoostUnlocked(static_cast<std::int32_t>(type));
    if (!unlocked) {
        // A kind the player cannot have yet is not offered at all.
        gameObject().SetActive(false);
        return;
    }
    // A locked button has returned before this point without subscribing, so a data change does
    // not bring it back; the unlock check runs again when it is next enabled.
    ShowBoostQuantity();
    if (MessageManager* bus = MessageManager::instance(engine())) {
        subscription_ = bus->Subscribe(VekMessageType::OnDataChange, this);
    }
}

void BoostInGameScript::OnDisable() {
    // A hidden button stops following data changes; OnEnable subscribes anew and refreshes the
    // count, so nothing missed in between matters.
    subscription_.Disconnect();
}

void BoostInGameScript::Handle(const Message& message) {
    if (message.type == VekMessageType::OnDataChange) {
        ShowBoostQuantity();
    }
}

void BoostInGameScript::ShowBoostQuantity() {
    const DataController* data = DataController::Instance(engine());
    const int stock = data ? data->GetBoostQuantity(static_cast<std::int32_t>(type)) : 0;
    if (engine::Text* text = count.get()) {
        text->text = BoostCountText(stock);
        // The lone plus sign is drawn at twice the size of the digits.
        text->fontSize = stock <= 0 ? size * 2 : size;
    }
}

void BoostInGameScript::OnClick() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    const auto id = static_cast<std::int32_t>(type);
    if (data->GetBoostQuantity(id) <= 0) {
        // The shop panel freezes play itself for as long as it is open.
        const auto* rect = gameObject().GetComponent<engine::RectTransform>();
        engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
        // The search by name keeps a second press from stacking another shop panel on the same
        // canvas.
        if (canvas && !canvas->gameObject().FindChild("BuyBoostPanel")) {
            BuyBoostPanel::Open(canvas->gameObject(), type);
        }
        data->SaveData();
        return;
    }
    // Effect first, then the spend: a press is never paid for without its effect.
    if (type == BoostType::Candy) {
        CandyEffect(engine());
    } else if (type == BoostType::Magic) {
        MagicHatEffect(engine());
    }
    data->UseBoost(id);
    // Redrawn directly, because the message sent below needs a bus, which may be absent.
    ShowBoostQuantity();
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(audioClip);
    }
    data->SaveData();
    // Goes out after the spend and the save, so listeners read the new stock. This button receives
    // it too and redraws once more through Handle.
    PublishDataChange(engine());
}

}  // namespace velmora
