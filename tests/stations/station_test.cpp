/*
 * Builds the small world the station tests share and gives them the means to drive it. The
 * constructor prepares the hotel data, level, walkable area, clerk and game controller. Tests then
 * register machine data, dress stations and build guests, start play with messages, and step
 * frames until something happens. The fixture's own hotel copy is the shared state: machine
 * records are edited there and handed over again as a whole.
 */
#include "stations/station_test.hpp"

#include "data/hotel_data.hpp"
#include "data/level_data.hpp"
#include "engine/engine.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/world_view.hpp"
#include "level/clerk_object.hpp"
#include "level/customer_controller.hpp"
#include "level/food_factory.hpp"

namespace velmora::testing {

StationTest::StationTest() {
    hotel_ = *hotels().GetHotelDataById(1);
    SetCurrentLevel(1);
    eng().system<engine::NavSystem>().Build({{{{0, 0}, {1280, 0}, {1280, 720}, {0, 720}}}, {}});
    clerk_ = &BuildClerk(scene(), kClerkHome, kUnit, CharacterBase::kClerkCommandLength, 1);
    game_ = &level_->CreateChild("GameController").AddComponent<GameController>();
}

// Registers a machine under hotel 1 and puts it at level 1. Anything else placed in hotel_
// beforehand, such as a room, is stored by the same call.
void StationTest::Machine(int id, int unlock, std::vector<float> workTimes,
                          std::vector<std::int32_t> count) {
    MachineData machine;
    machine.hotelId = 1;
    machine.id = id;
    machine.unlock = unlock;
    machine.upgradeDuration = {0, 1, 2, 3, 4};
    machine.workTimes = std::move(workTimes);
    machine.count = std::move(count);
    // Drops an earlier record with this id, so a repeated call replaces the machine and does not
    // leave a duplicate.
    std::erase_if(hotel_.machines, [id](const MachineData& m) { return m.id == id; });
    hotel_.machines.push_back(machine);
    // Passes on a copy, so later edits to hotel_ have no effect until the hotel is set again.
    hotels().SetHotels({hotel_});
    SetLevel(id, 1);
}

void StationTest::SetCurrentLevel(int id) {
    auto level = std::make_shared<LevelData>();
    level->chapter = 1;
    level->id = id;
    level->limitTime = 300;
    levels().currentLevel = level;
}

// The target is a root object and not a child of the station, so its position is given in world
// coordinates. A station named Stall gets StallTarget.
void StationTest::Dress(MachineBase& station, int id, engine::Vec2 target) {
    engine::GameObject& object = station.gameObject();
    station.id = id;
    station.designUnit = kUnit;
    station.character = engine::Ref<AssistantCharacter>(*clerk_);
    engine::GameObject& place = scene().CreateRoot(object.name() + "Target");
    place.transform().SetPosition({target.x, target.y, 0});
    station.target = engine::Ref<engine::GameObject>(place);
    station.workClockNormal = engine::Ref<RoundClockController>(
        BuildRoundClock(object, "WorkClockNormal", {0, -2.2f * kUnit, -0.1f}, kUnit));
    station.workClockBoost = engine::Ref<RoundClockController>(
        BuildRoundClock(object, "WorkClockBoost", {0, -2.2f * kUnit, -0.1f}, kUnit));
    station.indexTag = engine::Ref<CommandIndexTag>(BuildIndexTag(object, kUnit));
}

void StationTest::Publish(VekMessageType type) {
    MessageManager* bus = MessageManager::instance(eng());
    // ASSERT leaves just this helper; the calling test carries on after the failure is recorded.
    ASSERT_NE(bus, nullptr);
    bus->SendMessage(type == VekMessageType::OnGameStart ? Message::GameStart({}) : Message(type));
}

void StationTest::PlayLevel() {
    Publish(VekMessageType::OnGamePlay);
    Publish(VekMessageType::OnGameStart);
}

engine::TapOutcome StationTest::Tap(const MachineBase& station) {
    const auto* tap = station.gameObject().GetComponent<engine::TapTarget>();
    EXPECT_NE(tap, nullptr) << station.gameObject().name() << " has no TapTarget";
    // ASSERT needs a void function, so the missing component is reported by EXPECT and this return
    // avoids the null access.
    if (!tap) {
        return engine::TapOutcome::Nothing;
    }
    const engine::Rect hit = tap->WorldHitRect();
    const engine::Vec2 screen = eng().system<engine::WorldView>().WorldToScreen(hit.center());
    return eng().system<engine::InputRouter>().TapAt(screen.x, screen.y);
}

// Steps before it checks, so the result is at least 1 even if the condition already held. A
// timeout gives -1, which is why callers test for a value above 0.
int StationTest::FramesUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        Frames(1);
        if (condition()) {
            return frame;
        }
    }
    return -1;
}

Food& StationTest::GiveClerk(int id) {
    Food* item = foods_->SpawnFoodById(id, *level_);
    if (!item) {
        // The function returns a reference and has no way to report a missing item, so the
        // template must be added before this call.
        throw std::logic_error("no item template for id " + std::to_string(id));
    }
    clerk_->TakeItem(*item);
    return *item;
}

CustomerController& StationTest::BuildGuest(engine::Vec3 at) {
    // Created inactive so the fields below are set before the guest wakes; the caller activates it
    // when ready.
    engine::GameObject& object = scene().CreateRoot("Guest", false);
    object.transform().SetPosition(at);
    object.AddComponent<engine::NavAgent>().speed = kGuestSpeed;
    object.CreateChild("Body").AddComponent<engine::SpriteRenderer>().sprite = "guest_1";
    auto& guest = object.AddComponent<CustomerController>();
    // Body is the first child created, so it is child 0. Building a clock before it would break
    // this lookup.
    guest.body = engine::Ref<engine::GameObject>(object.child(0));
    guest.clockFront =
        engine::Ref<RoundClockController>(BuildRoundClock(object, "ClockFront", {}, kUnit));
    guest.clockBack =
        engine::Ref<RoundClockController>(BuildRoundClock(object, "ClockBack", {}, kUnit));
    guest.counters = RoleRef<ILevelCounters>(*game_);
    guest.rules.designUnit = kUnit;
    return guest;
}

}  // namespace velmora::testing
