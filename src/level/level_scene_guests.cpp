// The level's people and its flow: the clerk, the guest spawner with the guests' road through the
// reception, the level loop and the screens that drive it.

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_build_context.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/tap_target.hpp"
#include "level/assistant_character.hpp"
#include "level/clerk_object.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/depth_by_feet.hpp"
#include "level/game_controller.hpp"
#include "level/guest_object.hpp"
#include "level/level_layout.hpp"
#include "level/level_scene_parts.hpp"
#include "screens/level/boost_in_game.hpp"
#include "screens/level/level_hud.hpp"
#include "screens/level/level_screens.hpp"

namespace velmora {

namespace {

// Guests keep one depth all the way (their agents move them over the floor's plane only): that of
// where they appear, in front of the desk they queue at.
float GuestDepth(const LevelLayout& layout) {
    return FeetDepth(layout.spawnPos.y);
}

// The clerk stands behind the desk, so the desk is drawn over the clerk's feet.
float ClerkDepth(const LevelLayout& layout) {
    return FeetDepth(layout.clerkPos.y);
}

constexpr const char* kPlayState = "PlayState";  // the main screen machine's play screen

engine::Vec3 At(engine::Vec2 point, float z) {
    return {point.x, point.y, z};
}

}  // namespace

engine::Ref<AssistantCharacter> BuildLevelClerk(const LevelLayout& layout,
                                                const LevelWorld& world) {
    AssistantCharacter& clerk =
        BuildClerk(world.root->scene(), At(layout.clerkPos, ClerkDepth(layout)), layout.designUnit,
                   layout.clerkCommandLength, layout.clerkCommandRatio);
    clerk.gameObject().SetParent(world.root.get(), true);
    // Stations stand low on the floor in some hotels: the clerk walks round them in depth.
    auto& depth = clerk.gameObject().AddComponent<DepthByFeet>();
    depth.farZ = kFeetFarZ;
    depth.nearZ = kFeetNearZ;
    depth.viewHeight = kViewHeight;
    return engine::Ref<AssistantCharacter>(clerk);
}

void BuildLevelFlow(engine::SceneBuildContext& context, const LevelLayout& layout,
                    const LevelWorld& world, engine::Ref<AssistantCharacter> clerk) {
    auto& loop = context.CreateRoot("GameController").AddComponent<GameController>();
    const LevelScreens screens = BuildLevelScreens(context, &loop);
    loop.mainStateMachine = screens.mainStateMachine;
    loop.subStateMachine = screens.subStateMachine;
    engine::Ref<LevelHud> hud;
    if (engine::GameObject* play =
            screens.mainStateMachine ? screens.mainStateMachine->gameObject().FindChild(kPlayState)
                                     : nullptr) {
        hud = engine::Ref<LevelHud>(BuildLevelHud(*play, clerk.get()));
        BuildBoostButtons(*play);
    }

    const float guestZ = GuestDepth(layout);
    auto& spawner = context.CreateRoot("CustomerFactory").AddComponent<CustomerFactory>();
    spawner.receiptTableId = layout.receiptTableId;
    spawner.spawnPos = At(layout.spawnPos, guestZ);
    spawner.disposePos = At(layout.disposePos, guestZ);
    spawner.targetPos = At(layout.checkInLine.head, guestZ);
    spawner.targetOutPos = At(layout.checkOutLine.head, guestZ);
    spawner.clerkPos = At(layout.clerkPos, ClerkDepth(layout));
    spawner.slotStep = layout.checkInLine.slotStep;
    spawner.slotOutStep = layout.checkOutLine.slotStep;
    spawner.designUnit = layout.designUnit;
    spawner.deskObject = world.desk;
    spawner.templates = layout.guests;
    spawner.clerkCharacter = clerk;
    engine::Scene* scene = &context.scene();
    const float designUnit = layout.designUnit;
    // Each guest flies its objective icons to the HUD's counter.
    spawner.makeGuest = [scene, designUnit, hud](const GuestTemplate& look, engine::Vec3 position) {
        CustomerController* guest = BuildGuest(look, *scene, position, designUnit);
        if (LevelHud* shown = hud.get(); shown && guest) {
            shown->WireGuest(*guest);
        }
        return guest;
    };

    engine::Ref<CustomerFactory> lines(spawner);
    const auto wireLine = [&lines](const engine::Ref<engine::GameObject>& line, bool checkIn) {
        if (auto* tap = line ? line->GetComponent<engine::TapTarget>() : nullptr) {
            tap->onSelect
                .AddListener([lines, checkIn] {
                    if (CustomerFactory* factory = lines.get()) {
                        checkIn ? factory->OnSelectCheckInLine() : factory->OnSelectCheckOutLine();
                    }
                })
                .Release();
        }
    };
    wireLine(world.checkInLine, true);
    wireLine(world.checkOutLine, false);
}

}  // namespace velmora
