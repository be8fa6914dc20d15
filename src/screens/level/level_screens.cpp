/*
 * Builds the level's screens from their layout document and returns references to the canvas and
 * its two screen machines. The layout supplies only objects; Assemble attaches a behaviour to each
 * state object, then the machines, the gem bar's listener and, when a level loop is given, the
 * loop's references to the machines. Both public overloads share this path and differ in who wakes
 * the canvas: the scene being built, or the second overload itself. A missing layout, canvas or
 * state object throws.
 */
#include "screens/level/level_screens.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/engine.hpp"
#include "engine/scene/scene_build_context.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/ui_layout.hpp"
#include "level/game_controller.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/level/level_result_screens.hpp"
#include "screens/level/level_screen_states.hpp"
#include "screens/level/second_chance_state.hpp"
#include "screens/level/violate_panel_state.hpp"

namespace velmora {

namespace {

constexpr const char* kCanvas = "LevelScreensCanvas";

// Throws with the missing path in the message, so a renamed layout object stops the build here and
// callers can use the reference unchecked.
engine::GameObject& Require(engine::GameObject& parent, const std::string& path) {
    engine::GameObject* object = parent.FindChild(path);
    if (!object) {
        throw std::runtime_error(std::string("the level screens layout has no '") + path + "'");
    }
    return *object;
}

// The state name must match a child of the machine's object in the layout. The returned reference
// lets Assemble set fields before the state wakes.
template <class T>
T& AddState(engine::GameObject& machine, const char* state) {
    return Require(machine, state).AddComponent<T>();
}

// The level's currency bar shows only the gem counter, while a second chance that costs gems is
// offered; the pause screen hides it through CurrencyBarLink like any panel.
void AddGemBar(engine::GameObject& canvas, engine::ScreenMachine& sub) {
    CurrencyState& bar = BuildCurrencyBar(Require(canvas, "CurrencyBar"), nullptr);
    engine::Ref<CurrencyState> barRef(bar);
    // Remembers whether the gem counter is up, so that each ChangeState is paired with one
    // ReturnToPreviousState. Going from SecondChanceState to AdsSecondChanceState keeps the offer
    // true, equals the flag and changes nothing.
    auto shown = std::make_shared<bool>(false);
    // The machine and the bar are children of the canvas: the listener goes with them.
    sub.onStateChanged
        .AddListener([barRef, shown](const std::string& state) {
            CurrencyState* live = barRef.get();
            const bool offer = state == "SecondChanceState" || state == "AdsSecondChanceState";
            if (!live || offer == *shown) {
                return;
            }
            *shown = offer;
            if (offer) {
                live->ChangeState("Gem", true);
            } else {
                live->ReturnToPreviousState();
            }
        })
        .Release();
}

// Adds the machines and their states' behaviour to the canvas the layout built. The machines are
// added before the canvas wakes, so that only each machine's first state is ever shown at start.
LevelScreens Assemble(engine::GameObject& canvas, GameController* controller) {
    engine::GameObject& main = Require(canvas, "MainStateMachine");
    engine::GameObject& sub = Require(canvas, "SubStateMachine");
    AddState<TargetScreen>(main, "TargetState");
    AddState<PlayScreen>(main, "PlayState");
    AddState<PauseScreen>(main, "PauseState");
    AddState<QuitScreen>(main, "QuitState");
    AddState<WinState>(main, "WinState");
    AddState<LoseState>(main, "LoseState");
    AddState<ViolatePanelState>(sub, "ViolateState");
    AddState<SecondChanceState>(sub, "SecondChanceState");
    // The advert variant is the same class under another state name, told apart by the two fields
    // set below.
    SecondChanceState& ads = AddState<SecondChanceState>(sub, "AdsSecondChanceState");
    ads.withAdvert = true;
    ads.closeButton = "Window/AdsSecondChanceCloseButton";

    LevelScreens screens;
    screens.canvas = engine::Ref<engine::GameObject>(canvas);
    auto& mainMachine = main.AddComponent<engine::ScreenMachine>();
    mainMachine.initialState = "TargetState";
    auto& subMachine = sub.AddComponent<engine::ScreenMachine>();
    subMachine.initialState = "EmptyState";
    screens.mainStateMachine = engine::Ref<engine::ScreenMachine>(mainMachine);
    screens.subStateMachine = engine::Ref<engine::ScreenMachine>(subMachine);
    AddGemBar(canvas, subMachine);
    if (controller) {
        controller->mainStateMachine = screens.mainStateMachine;
        controller->subStateMachine = screens.subStateMachine;
        engine::Engine& engine = canvas.engine();
        // The callback keeps a reference to the engine, not a copy, so it must not be called once
        // the engine is gone.
        controller->shouldShowSecondChanceWithVideo = [&engine] {
            return SecondChanceState::ShouldShowSecondChanceWithVideo(engine);
        };
    }
    return screens;
}

std::string LayoutText(engine::Engine& engine) {
    const auto layout = engine.assets().Load(kLevelScreensLayout);
    if (!layout) {
        throw std::runtime_error(std::string("the level screens layout ") + kLevelScreensLayout +
                                 " is missing");
    }
    return layout->text;
}

}  // namespace

LevelScreens BuildLevelScreens(engine::SceneBuildContext& context, GameController* controller) {
    engine::UiLayout::BuildRoots(context, LayoutText(context.engine()));
    engine::GameObject* canvas = context.scene().Find(kCanvas);
    if (!canvas) {
        throw std::runtime_error("the level screens layout has no canvas");
    }
    return Assemble(*canvas, controller);
}

LevelScreens BuildLevelScreens(engine::Scene& scene, GameController* controller) {
    engine::SceneBuildContext context(scene, "");
    LevelScreens screens = BuildLevelScreens(context, controller);
    // Waking comes last, after Assemble has attached the states and machines and set the level
    // loop's references. Waking the roots earlier would run them without that behaviour.
    for (auto& root : context.pendingActivation()) {
        if (engine::GameObject* object = root.get()) {
            object->SetActive(true);
        }
    }
    return screens;
}

}  // namespace velmora
