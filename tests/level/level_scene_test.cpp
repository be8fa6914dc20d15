/*
 * Drives a booted game into a level scene and hands tests its parts by name. LoadLevel comes
 * first, then StartPlay, which presses the target card's button; until then a world tap meets the
 * card. Taps go through the input router and are followed by one frame, while the part lookups
 * throw when something is missing. A tap on a world object starts from the centre of its tap area,
 * which is turned into a screen point at the time of the tap.
 */
#include "level/level_scene_test.hpp"

#include <stdexcept>

#include "core/scene_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/world_view.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "stations/machine_base.hpp"
#include "stations/rest_room.hpp"

namespace velmora::testing {

namespace {

// Throws instead of using ASSERT, which returns without a value and so does not compile in helpers
// that return a reference.
template <class T>
T& Required(T* thing, const std::string& what) {
    if (!thing) {
        throw std::runtime_error("the level has no " + what);
    }
    return *thing;
}

}  // namespace

void LevelSceneTest::LoadLevel(int level, int hotel) {
    BootToSplash();
    const std::string name = "Hotel_" + std::to_string(hotel) + "_" + std::to_string(level);
    // A failed ASSERT leaves this helper alone; the calling test goes on with its next line.
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene(name)) << name;
    StepUntil([&] { return SceneSettled(name); }, 10 * 60);
}

engine::TapOutcome LevelSceneTest::TapName(const std::string& name) {
    const engine::TapOutcome outcome = eng().system<engine::InputRouter>().TapNamed(name);
    Frames(1);
    return outcome;
}

engine::TapOutcome LevelSceneTest::TapWorld(engine::Vec2 world) {
    const engine::Vec2 screen = eng().system<engine::WorldView>().WorldToScreen(world);
    const engine::TapOutcome outcome =
        eng().system<engine::InputRouter>().TapAt(screen.x, screen.y);
    Frames(1);
    return outcome;
}

engine::TapOutcome LevelSceneTest::TapObject(const std::string& name) {
    return TapWorld(TapPoint(name));
}

void LevelSceneTest::StartPlay() {
    ASSERT_EQ(TapName("TargetPlayButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return game().phase() == GameController::Phase::Playing; }, 5 * 60);
}

GameController& LevelSceneTest::game() {
    return Required(GameController::Instance(eng()), "GameController");
}

CustomerFactory& LevelSceneTest::spawner() {
    return Required(CustomerFactory::Instance(eng()), "CustomerFactory");
}

AssistantCharacter& LevelSceneTest::clerk() {
    return Required(object("Clerk").GetComponent<AssistantCharacter>(), "clerk component");
}

engine::GameObject& LevelSceneTest::object(const std::string& name) {
    return Required(eng().scenes().Find(name), "object " + name);
}

MachineBase& LevelSceneTest::station(const std::string& name) {
    return Required(object(name).GetComponent<MachineBase>(), "station " + name);
}

RestRoom& LevelSceneTest::room(const std::string& name) {
    // station() throws first if there is no station at all, so this message means a station that
    // is not a room.
    return Required(dynamic_cast<RestRoom*>(&station(name)), "room " + name);
}

CustomerController* LevelSceneTest::guest(int n) {
    engine::GameObject* found = eng().scenes().Find("Guest_" + std::to_string(n));
    // Null covers two cases: no such object, and an object without a CustomerController.
    return found ? found->GetComponent<CustomerController>() : nullptr;
}

engine::Vec2 LevelSceneTest::TapPoint(const std::string& name) {
    const auto& tap =
        Required(object(name).GetComponent<engine::TapTarget>(), name + "'s tap area");
    return tap.WorldHitRect().center();
}

}  // namespace velmora::testing
