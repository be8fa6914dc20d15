/*
 * Turns the lobby's layout document into a working scene. BuildLobbyScene first creates the node
 * tree, then looks nodes up by path to add the screen machines, fill LobbyState's references, bind
 * the buttons and let each panel's builder fill its own node. The currency bar comes last because
 * it is given both panel machines. Button listeners hold a Ref to the hub and test it when called,
 * and a path that Require cannot find stops the build with an exception naming it.
 */
#include "screens/lobby/lobby_scene.hpp"

#include <stdexcept>
#include <string>

#include "core/widgets/button_click_audio.hpp"
#include "core/widgets/button_effect.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/scene/scene_build_context.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/economy/free_gem_pack.hpp"
#include "screens/economy/refill_energy_state.hpp"
#include "screens/level/play_panel_state.hpp"
#include "screens/lobby/lobby_effect.hpp"
#include "screens/lobby/lobby_hook_states.hpp"
#include "screens/lobby/lobby_state.hpp"
#include "screens/lobby/new_hotel_state.hpp"
#include "screens/lobby/select_hotel_state.hpp"
#include "screens/lobby/upgrade_panel_state.hpp"

namespace velmora {

namespace {

constexpr const char* kHub = "LobbyCanvas/MainStateMachine/LobbyState";
constexpr const char* kSide = "LobbyCanvas/MainStateMachine/LobbyState/SideButtons/Content";
constexpr const char* kPlayHintLayout = "Scenes/Lobby/PlayHint";

// Throws instead of returning null, because LobbyState passes over empty references without a
// word: a renamed node would otherwise go unnoticed until something failed to appear.
engine::GameObject& Require(engine::SceneBuildContext& context, const std::string& path) {
    engine::GameObject* object = context.scene().Find(path);
    if (!object) {
        throw std::runtime_error("the lobby layout has no '" + path + "'");
    }
    return *object;
}

engine::Ref<engine::GameObject> Hub(engine::SceneBuildContext& context, const std::string& child) {
    return engine::Ref<engine::GameObject>(Require(context, std::string(kHub) + "/" + child));
}

engine::Ref<engine::GameObject> Side(engine::SceneBuildContext& context, const std::string& child) {
    return engine::Ref<engine::GameObject>(Require(context, std::string(kSide) + "/" + child));
}

// Checks the component as Require checks the node; the error names the object, not the type that
// was asked for.
template <class T>
engine::Ref<T> ComponentOf(engine::GameObject& object) {
    T* component = object.GetComponent<T>();
    if (!component) {
        throw std::runtime_error("the lobby object '" + object.name() + "' lacks a component");
    }
    return engine::Ref<T>(*component);
}

// Every hub button shares the press feel, the click sound and the one-second lock of a second tap.
void OnClick(engine::GameObject& button, engine::Ref<LobbyState> lobby,
             void (LobbyState::*method)()) {
    auto& effect = button.AddComponent<ButtonEffect>();
    effect.shouldShrink = true;
    button.AddComponent<ButtonClickAudio>();
    // The object must already carry an engine::Button from the layout, as the pointer is used
    // directly. The listener tests its Ref on each press, so a press does nothing once the hub is
    // gone.
    button.GetComponent<engine::Button>()
        ->onClick
        .AddListener([lobby, method] {
            if (LobbyState* state = lobby.get()) {
                (state->*method)();
            }
        })
        .Release();
}

// EmptyState is the resting state with no panel open. OnClickPlay and SwitchSub take any index but
// 0 as an open panel, so it also has to be the machine's first state.
engine::ScreenMachine& AddMachine(engine::GameObject& object) {
    auto& machine = object.AddComponent<engine::ScreenMachine>();
    machine.initialState = "EmptyState";
    return machine;
}

// Runs when LobbyState::SpawnPlayHint makes the hint object, not while the scene is built, so a
// missing hint layout throws only at that moment.
void BuildPlayHint(engine::GameObject& hint) {
    const auto layout = hint.engine().assets().Load(kPlayHintLayout);
    if (!layout) {
        throw std::runtime_error(std::string("the lobby layout ") + kPlayHintLayout +
                                 " is missing");
    }
    engine::UiLayout::BuildInto(hint, layout->text);
}

// The hub's fixed labels in the player's language.
void LocalizeLabels(engine::SceneBuildContext& context) {
    // The texts are fetched once, while the scene is built; the English word is the fallback
    // passed with each key.
    auto& texts = context.engine().system<engine::Localization>();
    const std::pair<const char*, std::pair<const char*, const char*>> kLabels[] = {
        {"PlayButton/PlayLabel", {"play", "Play"}},
        {"ShopButton/Label", {"shop", "Shop"}},
        {"SideButtons/Content/UpgradeButton/Label", {"upgrade", "Upgrade"}},
        {"SideButtons/Content/SwitchWorldButton/Label", {"hotels", "Hotels"}},
        {"SideButtons/Content/FreeGemButton/Label", {"free_gems", "Free gems"}},
        {"SideButtons/Content/DressRoomButton/Label", {"dress_room", "Dress room"}},
        {"SideButtons/Content/FreeGemStarterButton/Label", {"gift", "Gift"}},
    };
    for (const auto& [path, text] : kLabels) {
        engine::GameObject& label = Require(context, std::string(kHub) + "/" + path);
        if (auto* t = label.GetComponent<engine::Text>()) {
            t->text = texts.Get(text.first, text.second);
        }
    }
}

}  // namespace

void BuildLobbyScene(engine::SceneBuildContext& context) {
    engine::UiLayout::BuildRoots(context, context.layout());

    engine::GameObject& hubObject = Require(context, kHub);
    // The component is added first and its references are filled in afterwards, so they have to be
    // complete before its OnEnable and Start run.
    LobbyState& lobby = hubObject.AddComponent<LobbyState>();
    engine::Ref<LobbyState> ref(lobby);

    // The machines are added before the scene wakes, so that only each one's first state shows.
    auto& main =
        Require(context, "LobbyCanvas/MainStateMachine").AddComponent<engine::ScreenMachine>();
    main.initialState = "LobbyState";
    engine::GameObject& subObject = Require(context, "SubCanvas/SubStateMachine");
    engine::GameObject& sub2Object = Require(context, "Sub2Canvas/Sub2StateMachine");
    // Panels open on the first machine and the shop on the second, each with its own current
    // state, so SwitchSub's check for an open panel does not look at the shop.
    lobby.subStateMachine = engine::Ref<engine::ScreenMachine>(AddMachine(subObject));
    lobby.sub2StateMachine = engine::Ref<engine::ScreenMachine>(AddMachine(sub2Object));

    // The hub's references.
    lobby.worldCanvas = Hub(context, "World/Zone");
    for (const auto& [layer, factor] :
         {std::pair{"Clouds", 0.2f}, std::pair{"FarIslands", 0.45f}, std::pair{"Sea", 0.7f}}) {
        // These layers belong to the hub and outlive a single island: ChangeWorld hands the stored
        // pairs to each island it builds.
        engine::GameObject& object = Require(context, std::string(kHub) + "/World/" + layer);
        lobby.parallax.emplace_back(ComponentOf<engine::RectTransform>(object), factor);
    }
    lobby.playBtn = Hub(context, "PlayButton");
    // FindChild's result is dereferenced at once, so the layout must have LevelText under the play
    // button and, below, ProgressNumber under the progress box.
    lobby.levelText = ComponentOf<engine::Text>(*lobby.playBtn->FindChild("LevelText"));
    lobby.progressBox = Hub(context, "ProgressBox");
    lobby.progressNumber =
        ComponentOf<engine::Text>(*lobby.progressBox->FindChild("ProgressNumber"));
    lobby.settingBtn = Hub(context, "SettingButton");
    lobby.newVerNoti = Hub(context, "SettingButton/NewVersionMark");
    lobby.shopIcon = Hub(context, "ShopButton");
    lobby.leftSideBtns = Hub(context, "SideButtons");
    lobby.leftSideArrowUp = Hub(context, "SideArrowUp");
    lobby.leftSideArrowDown = Hub(context, "SideArrowDown");
    lobby.leftSideBg = Hub(context, "SideBackground");
    lobby.upgradeBtn = Side(context, "UpgradeButton");
    lobby.switchWorldBtn = Side(context, "SwitchWorldButton");
    lobby.reputationNotiWorld = Side(context, "SwitchWorldButton/EventMark");
    lobby.freeGemBtn = Side(context, "FreeGemButton");
    lobby.dressRoomIcon = Side(context, "DressRoomButton");
    lobby.reputationBtn = Side(context, "ReputationButton");
    lobby.reputationNotiBtn = Side(context, "ReputationNotiButton");
    lobby.houseAdsIcon = Side(context, "HouseAdsButton");
    // Fog and blocker sit on a canvas of their own, outside the hub's node, so disabling the hub
    // does not hide them; LobbyState::OnDisable does that when it cuts a fog change short.
    lobby.fog = engine::Ref<engine::GameObject>(Require(context, "FogCanvas/Fog"));
    lobby.blockRayCast =
        engine::Ref<engine::GameObject>(Require(context, "FogCanvas/BlockRayCast"));
    // The order matters: UpdatePlayButtonImage uses the level's difficulty as the index, clamped
    // to the list. Difficulty 1 picks lobby_play_hard, while 5 becomes 2 and picks
    // lobby_play_super.
    lobby.playIcons = {"lobby_play_button", "lobby_play_hard", "lobby_play_super"};
    lobby.suggestPlayTut = BuildPlayHint;
    LocalizeLabels(context);
    lobby.lobbyEffect = engine::Ref<LobbyEffect>(BuildLobbyEffect(*lobby.progressBox, lobby));

    // The side list scrolls vertically through its buttons.
    engine::GameObject& sideList = *lobby.leftSideBtns;
    auto& scroll = sideList.AddComponent<engine::ScrollRect>();
    scroll.vertical = true;
    scroll.horizontal = false;
    // The same Content node is what LayOutSideButtons resizes, so the scroll range follows the
    // buttons that are visible.
    scroll.content = ComponentOf<engine::RectTransform>(*sideList.FindChild("Content"));
    lobby.sideScroll = engine::Ref<engine::ScrollRect>(scroll);

    // The buttons.
    OnClick(*lobby.playBtn, ref, &LobbyState::OnClickPlay);
    OnClick(*lobby.upgradeBtn, ref, &LobbyState::OnClickUpgrade);
    OnClick(*lobby.switchWorldBtn, ref, &LobbyState::OnClickChangeWorld);
    OnClick(*lobby.freeGemBtn, ref, &LobbyState::OnClickFreeGem);
    OnClick(*lobby.dressRoomIcon, ref, &LobbyState::OnClickDressRoom);
    OnClick(*lobby.reputationBtn, ref, &LobbyState::OnClickReputationEvent);
    OnClick(*lobby.reputationNotiBtn, ref, &LobbyState::OnClickReputationNoti);
    OnClick(*lobby.settingBtn, ref, &LobbyState::OnClickSetting);
    OnClick(*lobby.shopIcon, ref, &LobbyState::OnClickShop);
    // The one-time starter gift binds its own button.
    engine::GameObject& gift = *Side(context, "FreeGemStarterButton");
    // Gets the same press feel and sound as the others but does not go through OnClick, which
    // would call a LobbyState method.
    gift.AddComponent<ButtonEffect>().shouldShrink = true;
    gift.AddComponent<ButtonClickAudio>();
    gift.AddComponent<FreeGemPack>();
    lobby.leftSideArrowUp->GetComponent<engine::Button>()
        ->onClick
        .AddListener([ref] {
            if (LobbyState* state = ref.get()) {
                // The argument is a direction: ScrollSide moves half the list's range per press,
                // so -1 takes the position from 1 to 0.5.
                state->ScrollSide(-1);
            }
        })
        .Release();
    lobby.leftSideArrowDown->GetComponent<engine::Button>()
        ->onClick
        .AddListener([ref] {
            if (LobbyState* state = ref.get()) {
                state->ScrollSide(1);
            }
        })
        .Release();

    // The secondary machine's states. Each owner's builder fills its own node.
    const auto state = [&context](const char* name) -> engine::GameObject& {
        // Captures context by reference, so it must not outlive this call. It looks only under the
        // secondary machine; ShopState sits under Sub2Canvas and needs its full path.
        return Require(context, std::string("SubCanvas/SubStateMachine/") + name);
    };
    BuildPlayPanelState(state("PlayPanelState"));
    BuildUpgradePanelState(state("UpgradePanelState"));
    BuildRefillEnergyState(state("RefillEnergyState"));
    BuildSelectHotelState(state("SelectHotelState")).lobby = ref;
    BuildNewHotelState(state("NewHotelState"));
    BuildComingSoonState(state("ComingSoonState"));
    BuildSettingState(Require(context, "SubCanvas/SubStateMachine/SettingState"));
    BuildFreeGemState(Require(context, "SubCanvas/SubStateMachine/FreeGemState"));
    BuildShopState(Require(context, "Sub2Canvas/Sub2StateMachine/ShopState"));

    // The currency bar over the panels; the hub shows coins, gems and energy.
    CurrencyState& bar = BuildCurrencyBar(Require(context, "CurrencyCanvas/CurrencyBar"), &lobby);
    bar.subStateMachine = lobby.subStateMachine;
    bar.sub2StateMachine = lobby.sub2StateMachine;
    engine::Ref<CurrencyState> barRef(bar);
    // LobbyState::ShowLobbyBar calls this from Start, so the hub can bring up the bar without
    // knowing CurrencyState.
    lobby.showLobbyBar = [barRef] {
        if (CurrencyState* b = barRef.get()) {
            b->ChangeState("CoinGemEnergyState", false);
        }
    };
}

}  // namespace velmora
